#pragma once
// Every run's debug log, kept where users look for it:
// $XDG_STATE_HOME/grabdash/grabdash.log (~/.local/state/grabdash when unset).
// The logs of the previous runs are kept as grabdash.log.1 (the last) to grabdash.log.N.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace app {

class RunLog {
public:
    static constexpr int kKeptRuns = 4;

    RunLog() = default;
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    // Rotates the older logs and starts this run's with `earlier` lines (logged before
    // the run was accepted: a refused run never opens one, so it pushes no log out);
    // false (and no log) when the folder cannot be made or written: the game plays on
    // without it.
    bool open(const std::filesystem::path& folder, const std::vector<std::string>& earlier = {});
    static std::filesystem::path defaultFolder();
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
    std::ofstream out_;
    int sink_ = 0;
};

}  // namespace app
