#pragma once
// What SQLite will make of a store's write-ahead journal ("<store>-wal"), read from its bytes before
// the store is opened. SQLite replays the journal's frames up to the first that fails its checksum and
// drops the rest without a word, and drops the whole journal when its header is damaged: committed
// progress would roll back. This finds commits that would be dropped so, from SQLite's documented
// journal format (header and frames, salts, cumulative checksums).
//
// Frames left by an unfinished transaction, or from before the journal was restarted (other salts),
// are not damage: SQLite never acknowledged them as they stand. Nor is a broken frame with no commit
// of this journal after it, which is what a killed write leaves; so damage to the very last commit
// alone goes unseen.
#include <filesystem>
#include <string>

namespace engine::store {

class WalJournal {
public:
    // An absent or empty journal reads as an intact one without commits.
    static WalJournal Read(const std::filesystem::path& file);

    bool Damaged() const { return !problem_.empty(); }
    // What is wrong, for the log; empty when intact.
    const std::string& Problem() const { return problem_; }
    // Commits SQLite will replay, and those it will drop.
    int ReadableCommits() const { return readableCommits_; }
    int LostCommits() const { return lostCommits_; }
    // False when the header is damaged: the journal's commits cannot be told apart then.
    bool HeaderIntact() const { return headerIntact_; }

private:
    std::string problem_;
    int readableCommits_ = 0;
    int lostCommits_ = 0;
    bool headerIntact_ = true;
};

}  // namespace engine::store
