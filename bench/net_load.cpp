// Load program for contrail-server: N simulated players in rooms of 8 against one server process, each
// sending its jet's pose at 20 Hz and a shot a second. Reports the server's CPU per player and the relay
// latency (sender to every other member of the room) at the 50th and 99th percentiles.
//   net_load [players...]      default: 100 500 1000
#include <enet/enet.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/Protocol.h"

namespace net = engine::net;

namespace {

// Must agree with the room size given to the server as text in Run. It also decides who creates a
// room, how players are split between threads and how many relays are expected.
constexpr int kRoomSize = 8;
constexpr int kThreads = 4;
constexpr double kSeconds = 8.0;

// The poses' time field carries microseconds of this clock here, so latency is read to the microsecond.
std::uint32_t Micros() {
    using namespace std::chrono;
    // The cast keeps the low 32 bits, which wrap after about 71 minutes. Latencies are unsigned
    // differences, so they stay right across one wrap.
    return static_cast<std::uint32_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// Skips 13 fields of the process's stat line to reach user and system time, then turns clock ticks
// into seconds: at 100 ticks a second, 250 + 50 gives 3.0. Fields are split at white space, so the
// program's name must hold none. An unreadable file gives 0.
double ServerCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int i = 0; i < 13 && stat >> field; ++i) {
    }
    long utime = 0, stime = 0;
    stat >> utime >> stime;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The id stays 0 until the server's Welcome and inRoom false until its RoomJoined; Gather waits on
// these two.
struct Player {
    ENetPeer* peer = nullptr;
    int id = 0;
    int room = 0;
    bool inRoom = false;
    int view = 0;
};

// One thread's share of the players, on one client host.
class Crowd {
public:
    // first is the index of this crowd's first player among all players, so rooms are numbered
    // across threads: first 16 and i 9 give 25 / 8 = room 3. Each peer keeps a pointer into
    // players_, so the vector is sized before the loop and must not be resized later. The
    // connections only begin here; Service completes them.
    Crowd(std::uint16_t port, int first, int count) : first_(first) {
        host_ = enet_host_create(nullptr, count, net::kChannelCount, 0, 0);
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        players_.resize(count);
        for (int i = 0; i < count; ++i) {
            players_[i].peer = enet_host_connect(host_, &address, net::kChannelCount, 0);
            players_[i].peer->data = &players_[i];
            players_[i].room = (first + i) / kRoomSize;
        }
    }
    ~Crowd() { enet_host_destroy(host_); }

    // Connects, then the first of each room creates it and the others join; each makes one jet.
    void Gather(const std::atomic<int>& phase, std::atomic<int>& ready) {
        bool counted = false;
        int sent = 0;
        // Run moves the phase on: 0 connects, 1 creates the rooms, 2 joins them, 3 ends this loop.
        // Servicing on every pass keeps the connections alive while other crowds catch up.
        while (phase.load() < 3) {
            Service(1);
            // Read once a pass, so the requests sent and the test for completion belong to the
            // same stage.
            int stage = phase.load();
            // Lets each stage's requests go out once, and makes the crowd report again for the new
            // stage.
            if (sent < stage) {
                for (std::size_t i = 0; i < players_.size(); ++i) {
                    Player& p = players_[i];
                    bool creator = (first_ + static_cast<int>(i)) % kRoomSize == 0;
                    std::string room = "Room " + std::to_string(p.room);
                    if (stage == 1 && creator) Send(p, net::CreateRoom{room});
                    if (stage == 2 && !creator) Send(p, net::JoinRoom{room});
                }
                sent = stage;
                counted = false;
            }
            // Stage 0 needs an id for everyone and stage 1 a room for the creators only, as the
            // others have not asked yet. Stage 2 needs everyone in a room.
            bool done = std::all_of(players_.begin(), players_.end(), [&](const Player& p) {
                bool creator = (&p - players_.data() + first_) % kRoomSize == 0;
                return stage == 0 ? p.id != 0 : (stage == 1 && !creator) ? true : p.inRoom;
            });
            if (done && !counted) {
                counted = true;
                ready.fetch_add(1);
            }
        }
        for (Player& p : players_) {
            p.view = p.id * net::kViewsPerPeer + 1;
            Send(p, net::Instantiate{p.view, "aircraft/player_jet", {}, {0, 0, 0, 1}});
        }
    }

    void Fly(double seconds) {
        using clock = std::chrono::steady_clock;
        auto start = clock::now();
        auto end = start + std::chrono::duration<double>(seconds);
        std::vector<clock::time_point> nextPose(players_.size()), nextShot(players_.size());
        for (std::size_t i = 0; i < players_.size(); ++i) {
            // Spreads the first poses over 50 ms and the first shots over a second, so the load is
            // even and not in bursts. With 128 players, number 64 starts at 25 ms and 500 ms.
            nextPose[i] = start + std::chrono::microseconds(50000 * i / players_.size());
            nextShot[i] = start + std::chrono::microseconds(1000000 * i / players_.size());
        }
        float x = 0;
        while (clock::now() < end) {
            auto now = clock::now();
            for (std::size_t i = 0; i < players_.size(); ++i) {
                Player& p = players_[i];
                if (now >= nextPose[i]) {
                    // Counts from the time that was due and not from now, so a late pass does not
                    // lower the rate.
                    nextPose[i] += std::chrono::milliseconds(50);
                    x += 1.0f;
                    net::Pose pose;
                    pose.viewID = p.view;
                    pose.time = Micros();
                    pose.position = {std::fmod(x, 1000.0f), 100, 0};
                    pose.rotation = {0, 0, 0, 1};
                    pose.velocity = {200, 0, 0};
                    Send(p, pose);
                }
                if (now >= nextShot[i]) {
                    nextShot[i] += std::chrono::seconds(1);
                    Send(p, net::Rpc{p.view, net::Target::Others, "RPC_Launch", engine::Vector3{0, 0, 1}});
                }
            }
            Service(0);
            // Gives the core away between passes. A pose that arrives during the sleep is stamped
            // after it, so the wait is part of the measured latency.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }

    // In microseconds, one entry for each pose received. Run reads these and shots after joining
    // the threads, so they need no lock.
    std::vector<std::uint32_t> latencies;
    // Counts calls received, so one shot counts once for each member it reaches.
    std::uint64_t shots = 0;

private:
    // Poses go unreliably on their own channel, so a lost one is not resent and holds nothing up;
    // everything else is reliable. ENet copies the bytes, which lets scratch_ be reused at once.
    // It takes the packet only when the send succeeds, hence the destroy on failure.
    void Send(Player& p, const net::ClientMessage& message) {
        net::Encode(message, scratch_);
        bool pose = std::holds_alternative<net::Pose>(message);
        ENetPacket* packet = enet_packet_create(scratch_.data(), scratch_.size(), pose ? 0 : ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(p.peer, pose ? net::kPoseChannel : net::kReliableChannel, packet) != 0)
            enet_packet_destroy(packet);
    }

    // Waits up to the given milliseconds for a first event, then drains those already queued. The
    // flush at the end sends what the callers and the Hello replies have queued.
    void Service(std::uint32_t wait) {
        ENetEvent event;
        int got = enet_host_service(host_, &event, wait);
        while (got > 0) {
            Player* p = static_cast<Player*>(event.peer->data);
            if (event.type == ENET_EVENT_TYPE_CONNECT) Send(*p, net::Hello{});
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                // Taken before decoding, so that decoding is not counted as latency.
                std::uint32_t now = Micros();
                if (auto m = net::DecodeService({event.packet->data, event.packet->dataLength})) {
                    if (auto* w = std::get_if<net::Welcome>(&*m)) p->id = w->peer;
                    if (std::holds_alternative<net::RoomJoined>(*m)) p->inRoom = true;
                    if (auto* u = std::get_if<net::PoseUpdate>(&*m)) latencies.push_back(now - u->pose.time);
                    if (std::holds_alternative<net::RpcCall>(*m)) shots++;
                }
                enet_packet_destroy(event.packet);
            }
            got = enet_host_check_events(host_, &event);
        }
        enet_host_flush(host_);
    }

    ENetHost* host_ = nullptr;
    int first_ = 0;
    std::vector<Player> players_;
    std::vector<std::uint8_t> scratch_;
};

void Run(int players, std::uint16_t port) {
    pid_t server = fork();
    if (server == 0) {
        std::freopen("/dev/null", "w", stderr);
        std::string p = std::to_string(port);
        execl(CONTRAIL_SERVER_BINARY, "contrail-server", "--port", p.c_str(), "--address", "127.0.0.1", "--room-size",
              "8", static_cast<char*>(nullptr));
        // Reached only if the server could not be started. It leaves without running the exit
        // handlers copied from the parent.
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    std::vector<std::unique_ptr<Crowd>> crowds;
    int per = (players + kThreads - 1) / kThreads;
    // For 100 players, 25 a thread becomes 32, so the crowds hold 32, 32, 32 and 4. A room split
    // between threads could be joined by one crowd and created by another.
    per = (per + kRoomSize - 1) / kRoomSize * kRoomSize;  // whole rooms per thread
    for (int first = 0; first < players; first += per)
        crowds.push_back(std::make_unique<Crowd>(port, first, std::min(per, players - first)));
    std::atomic<int> phase{0}, ready{0};
    std::vector<std::thread> threads;
    double cpuStart = 0;
    auto wallStart = std::chrono::steady_clock::now();
    for (auto& crowd : crowds) {
        threads.emplace_back([&, c = crowd.get()] {
            c->Gather(phase, ready);
            // Everyone starts flying together; the first to get here starts the server's clock.
            while (phase.load() < 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            c->Fly(kSeconds);
        });
    }
    int n = static_cast<int>(crowds.size());
    // ready is never reset, so the target grows: four crowds must bring it to 4, then 8, then 12
    // before the phase becomes 1, 2 and 3.
    for (int stage = 0; stage < 3; ++stage) {
        while (ready.load() < n * (stage + 1)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        phase.store(stage + 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the jets are made
    // Both clocks are read just before phase 4 lets the crowds fly, so connecting and gathering
    // are left out.
    cpuStart = ServerCpuSeconds(server);
    wallStart = std::chrono::steady_clock::now();
    phase.store(4);
    for (auto& t : threads) t.join();
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // Read before the server is stopped, since its stat entry is gone once it has been waited for.
    double cpu = ServerCpuSeconds(server) - cpuStart;
    kill(server, SIGINT);
    waitpid(server, nullptr, 0);

    std::vector<std::uint32_t> all;
    std::uint64_t shots = 0;
    for (auto& c : crowds) {
        all.insert(all.end(), c->latencies.begin(), c->latencies.end());
        shots += c->shots;
    }
    std::sort(all.begin(), all.end());
    // Takes the entry at the truncated rank, so all must be sorted: with 201 entries the median is
    // entry 100. Gives milliseconds, or 0 with no entries.
    auto pct = [&](double q) {
        return all.empty() ? 0.0 : all[static_cast<std::size_t>(q * (all.size() - 1))] / 1000.0;
    };
    // Counts each pose once for every other member of a full room: 1000 players give 1000 * 7 * 20
    // * 8 = 1,120,000.
    double expected = players * (kRoomSize - 1) * 20.0 * kSeconds;
    std::printf(
        "%5d players: server %.1f%% of a core (%.3f%% per player), relay p50 %.2f ms, p99 %.2f ms, "
        "%zu poses relayed (%.0f%% of those sent), %llu shots\n",
        players, 100.0 * cpu / wall, 100.0 * cpu / wall / players, pct(0.5), pct(0.99), all.size(),
        100.0 * static_cast<double>(all.size()) / expected, static_cast<unsigned long long>(shots));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    enet_initialize();
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
    if (counts.empty()) counts = {100, 500, 1000};
    // Falls between 20000 and 39999 by process id, so that two runs at once are unlikely to meet:
    // 45001 gives 25001. Each player count then takes the next port.
    std::uint16_t port = static_cast<std::uint16_t>(20000 + getpid() % 20000);
    for (int players : counts) Run(players, port++);
    return 0;
}
