/*
 * Reads a file in 64 KiB pieces and gives up as soon as the total passes the limit, leaving out
 * empty on each failure.
 */
#include "engine/assets/FileBytes.h"

#include <fstream>

namespace engine {

bool FileBytes::Read(const std::filesystem::path& file, std::size_t maxBytes, std::vector<unsigned char>& out,
                     std::string& why) {
    out.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "no such file";
        return false;
    }
    char buffer[65536];
    // The last, short read sets the fail bit, so gcount tells whether it still delivered bytes.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        out.insert(out.end(), buffer, buffer + in.gcount());
        if (out.size() > maxBytes) {
            why = "larger than the " + std::to_string(maxBytes) + " bytes a file of its kind may have";
            out.clear();
            return false;
        }
    }
    if (in.bad()) {
        why = "unreadable";
        out.clear();
        return false;
    }
    return true;
}

}  // namespace engine
