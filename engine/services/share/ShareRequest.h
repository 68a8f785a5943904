#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/share/ShareOutcome.h"

namespace engine {

// What to hand to the share sheet: files, a subject, a text and who is told the outcome.
class ShareRequest {
public:
    struct File {
        std::filesystem::path path;
        std::string contentType;  // "": the sheet guesses
    };

    ShareRequest& AddFile(std::filesystem::path path, std::string contentType = {});
    ShareRequest& SetSubject(std::string subject);
    ShareRequest& SetText(std::string text);
    ShareRequest& SetCallback(ShareCallback callback);
    // Opens the run's share sheet. Without one: a log line, and the callback hears Failed.
    void Share();

    const std::vector<File>& files() const { return files_; }
    const std::string& subject() const { return subject_; }
    const std::string& text() const { return text_; }
    // Tells the callback, once: a sheet closes once.
    void Finish(ShareOutcome outcome, const std::string& app);
    bool finished() const { return finished_; }

private:
    std::vector<File> files_;
    std::string subject_;
    std::string text_;
    ShareCallback callback_;
    bool finished_ = false;
};

}  // namespace engine
