// Where the service is and what happens without one: the game serves loopback itself when nothing
// answers there, and a service that dies mid-flight sends the player back to the menu.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "engine/assets/SceneManager.h"
#include "game/multiplayer/CreateAndJoinRooms.h"
#include "game/multiplayer/NetworkClient.h"
#include "tests/game/multiplayer/ArenaFixture.h"

namespace arena_test {
namespace {

using namespace engine;

// Starting on port 0 lets the system pick a free port, which is then read back. The probe is a
// local, so it is gone before the caller uses the number.
std::uint16_t FreePort() {
    game::EmbeddedRoomService probe;
    EXPECT_TRUE(probe.Start(0));
    return probe.port();
}

using ServiceLoss = ArenaTest;

TEST_F(ServiceLoss, WhenNothingAnswersOnLoopbackTheGameServesTheArenaAndASecondPlayerJoinsIt) {
    const std::uint16_t port = FreePort();
    UseService("127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(world.LoadScene("LoadingMultiplayer"));
    ASSERT_TRUE(PumpUntil([] { return SceneManager::GetActiveScene().name == "LobbyScene"; }));
    ASSERT_TRUE(game::NetworkClient::Get()->servingLocally());
    EXPECT_TRUE(world.log().Contains("no service answers at 127.0.0.1:" + std::to_string(port)));
    Pump(1);
    Object::FindObjectOfType<game::CreateAndJoinRooms>()->CreateRoom();
    ASSERT_TRUE(PumpUntil([this] { return SceneManager::GetActiveScene().name == "Multiplayer" && GameJet(); }));

    Peer& second = AddPeer(port);
    // The name has to be that of the room CreateRoom opened above, or the two players would not
    // meet.
    second.session->JoinRoom("Test");
    EXPECT_TRUE(PumpUntil([&] { return second.session->inRoom() && second.CopyOwnedBy(GamePeer()); }));
}

TEST_F(ServiceLoss, AServerKilledMidFlightSendsThePlayerBackToTheMenuWithOneLine) {
    const std::uint16_t port = FreePort();
    const std::string portText = std::to_string(port);
    // The child replaces itself with the real server at once. Where that fails it leaves through
    // _exit, which skips the exit handlers and buffers it inherited from the test program.
    const pid_t server = fork();
    if (server == 0) {
        if (!std::freopen("/dev/null", "w", stderr)) _exit(126);
        execl(CONTRAIL_SERVER_BINARY, "contrail-server", "--port", portText.c_str(), "--address", "127.0.0.1",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    UseService("127.0.0.1:" + portText);
    // The short timeout keeps both a failed attempt and the later loss of the server down to about
    // a second.
    game::NetworkClient::Open().TimeoutSeconds = 1.0f;
    // The server may take a moment to bind: until then nothing answers and the game would serve itself.
    bool inLobby = false;
    // Reaching the lobby isn't enough, since the game also gets there when it serves itself. An
    // attempt counts only if servingLocally() is false; otherwise the client leaves, and a newly
    // opened one is given the short timeout again.
    for (int attempt = 0; attempt < 20 && !inLobby; ++attempt) {
        ASSERT_TRUE(world.LoadScene("LoadingMultiplayer"));
        inLobby = PumpUntil([] { return SceneManager::GetActiveScene().name == "LobbyScene"; }, 3.0) &&
                  !game::NetworkClient::Get()->servingLocally();
        if (!inLobby && game::NetworkClient::Get()) game::NetworkClient::Get()->Leave();
        Pump(2);
        if (!inLobby) game::NetworkClient::Open().TimeoutSeconds = 1.0f;
    }
    ASSERT_TRUE(inLobby);
    Pump(1);
    Object::FindObjectOfType<game::CreateAndJoinRooms>()->CreateRoom();
    ASSERT_TRUE(PumpUntil([this] { return SceneManager::GetActiveScene().name == "Multiplayer" && GameJet(); }));
    HoldStill(*GameJet());
    Pump(30);
    // Cleared here so that the count below covers only what the loss of the server logs.
    world.log().Clear();

    // SIGKILL can't be caught, so the server gets no chance to say goodbye, and waitpid returns
    // only once the process has ended.
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    ASSERT_TRUE(PumpUntil([] { return SceneManager::GetActiveScene().buildIndex == 0; }));
    Pump(3);
    EXPECT_EQ(game::NetworkClient::Get(), nullptr);
    int lines = 0;
    // rfind with position 0 matches only at the start of the line, and the comparison adds 1 or 0.
    for (const std::string& line : world.log().Lines()) lines += line.rfind("Multiplayer:", 0) == 0;
    EXPECT_EQ(lines, 1) << testing::PrintToString(world.log().Lines());
    EXPECT_TRUE(world.log().Contains("back to the menu"));
}

}  // namespace
}  // namespace arena_test
