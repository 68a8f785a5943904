/*
 * Starts the server binary as a child process, has one session connect, create a room and leave,
 * then signals the server and checks its exit status and log. The child's stderr goes to a file
 * that is read only after waitpid, when the log is complete.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/net/ENetNetworkSession.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// A signal to send and whether the server must print its figures on it.
struct Stop {
    int signal;
    bool figures;
};

// contrail-server stand-alone: one line per player and room event; on SIGTERM its figures; on SIGINT or
// SIGTERM a clean stop.
TEST(ServerProcess, LogsEachPlayerAndRoomEventAndStopsCleanlyOnASignal) {
    for (Stop stop : {Stop{SIGTERM, true}, Stop{SIGINT, false}}) {
        SCOPED_TRACE(stop.signal);
        testing_support::TempDir dir;
        const std::string log = (dir.path() / "server.log").string();
        // The signal number keeps the two runs on different ports: with pid 12345, SIGTERM (15)
        // gives 42360 and SIGINT (2) gives 42347.
        const std::uint16_t port = static_cast<std::uint16_t>(40000 + getpid() % 10000 + stop.signal);
        pid_t server = fork();
        if (server == 0) {
            if (!std::freopen(log.c_str(), "w", stderr)) _exit(126);
            std::string p = std::to_string(port);
            execl(CONTRAIL_SERVER_BINARY, "contrail-server", "--port", p.c_str(), "--address", "127.0.0.1",
                  static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit keeps the forked copy from running the test
            // program's own exit handlers.
            _exit(127);
        }
        {
            ENetNetworkSession session;
            bool joined = false;
            session.OnJoinedRoom = [&] { joined = true; };
            // Connecting leads to the lobby, which leads to the room, so joined confirms the whole
            // chain.
            session.OnJoinedLobby = [&] { session.CreateRoom("Test"); };
            // The server may take a moment to bind; each try waits for a connection or a refusal.
            for (int attempt = 0; attempt < 50 && !joined; ++attempt) {
                bool lost = false;
                session.OnDisconnected = [&](const std::string&) { lost = true; };
                session.timeoutMs = 500;
                ASSERT_TRUE(session.Connect("127.0.0.1", port));
                double now = 0;
                // The clock advances 5 ms per poll, matched by the sleep, so a try lasts at most
                // about 3 s.
                while (!joined && !lost && now < 3.0) {
                    session.Poll(now += 0.005);
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
            ASSERT_TRUE(joined);
            session.Disconnect();
        }
        // Gives the server time to log the departure and the closed room before the signal ends
        // it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(server, stop.signal);
        int status = 0;
        ASSERT_EQ(waitpid(server, &status, 0), server);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);

        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        const std::string out = text.str();
        for (const char* line :
             {"listening on 127.0.0.1 port", "player 1 connected from 127.0.0.1", "player 1 created room 'Test'",
              "player 1 left room 'Test'", "room 'Test' closed", "player 1 disconnected", "contrail-server: stopped"})
            EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
        // Compares presence with expectation, so figures printed on SIGINT fail as surely as
        // figures missing on SIGTERM.
        EXPECT_EQ(out.find("connections 1, peak players 1, rooms created 1") != std::string::npos, stop.figures) << out;
    }
}

}  // namespace
