/*
 * Creates a uniquely named folder and deletes it when the object goes.
 */
#include "tests/support/TempDir.h"

#include <atomic>
#include <fstream>
#include <random>

#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device random;
    // The process id separates concurrent programs, the counter separates folders within one, and
    // the random part guards against leftovers from a reused id.
    path_ = std::filesystem::temp_directory_path() /
            ("contrail-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(random()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(std::string_view relative, std::string_view text) const {
    // An absolute path would replace path_ in this join, so relative must really be relative.
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    return file;
}

}  // namespace testing_support
