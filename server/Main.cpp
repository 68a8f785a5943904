// contrail-server: the room service, stand-alone. Logs one line per room and player event, prints its
// figures on SIGTERM and stops cleanly on SIGINT or SIGTERM.
#include <CLI/CLI.hpp>
#include <atomic>
#include <csignal>
#include <cstdio>

#include "server/RoomService.h"

namespace {

std::atomic<bool> stop{false};
std::atomic<bool> terminated{false};

void OnSignal(int signal) {
    if (signal == SIGTERM) terminated.store(true);
    stop.store(true);
}

}  // namespace

int main(int argc, char** argv) {
    contrail_server::RoomService::Options options;
    CLI::App app{"Contrail's room service"};
    app.add_option("--port", options.port, "UDP port to listen on")->check(CLI::Range(0, 65535));
    app.add_option("--address", options.address, "address to listen on");
    app.add_option("--room-size", options.roomCapacity, "players a room holds")->check(CLI::Range(1, 64));
    CLI11_PARSE(app, argc, argv);
    std::setvbuf(stderr, nullptr, _IOLBF, 0);

    contrail_server::RoomService service(options);
    if (!service.Start()) return 1;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    service.Run(stop);
    if (terminated.load()) std::fprintf(stderr, "contrail-server: %s\n", service.FiguresLine().c_str());
    std::fprintf(stderr, "contrail-server: stopped\n");
    return 0;
}
