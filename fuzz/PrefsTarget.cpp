#include <filesystem>

#include "engine/prefs/PreferenceStore.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/Workspace.h"

namespace fuzz {

// The input is the preferences file found at start: opened, read, written and saved as a run does.
void RunPrefs(const std::uint8_t* data, std::size_t size) {
    const Workspace& workspace = Workspace::Get();
    const std::filesystem::path folder = workspace.root() / "prefs";
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    const std::filesystem::path file = workspace.Write("prefs/prefs.sqlite", data, size);
    {
        engine::PreferenceStore store(file);
        store.GetInt("Mission");
        store.GetString("Control");
        store.SetInt("Mission", store.GetInt("Mission") + 1);
        store.SetString("Control", "Gyro");
        store.Save();
    }
    std::filesystem::remove_all(folder, error);
}

}  // namespace fuzz
