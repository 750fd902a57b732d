#pragma once
// A saved-games fake that plays the faults the game must survive, over a real service (the
// account folder, or any other). A script is a comma-separated list of `step=answer`:
//   signin=ok|refuse|cancel|silent    (silent: the answer never comes)
//   open=ok|timeout|autherror|error|silent
//   read=ok|empty|corrupt|timeout|error|silent
//   commit=ok|fail|timeout|silent
//   delete=ok|fail
// e.g. "signin=refuse" or "read=corrupt,commit=fail". Steps not named pass through. "corrupt"
// hands back the real bytes with some of them changed (a block that is never empty); "empty"
// hands back no bytes at all.
#include <memory>
#include <string>

#include "platform/services/SavedGames.h"

namespace Platform {

class ScriptedSavedGames : public SavedGamesService {
public:
    enum class Answer { Pass, Refuse, Cancel, Silent, TimeOut, AuthError, Error, Empty, Corrupt };
    struct Script {
        Answer signIn = Answer::Pass;
        Answer open = Answer::Pass;
        Answer read = Answer::Pass;
        Answer commit = Answer::Pass;
        Answer remove = Answer::Pass;
    };

    explicit ScriptedSavedGames(std::unique_ptr<SavedGamesService> inner);
    ScriptedSavedGames(std::unique_ptr<SavedGamesService> inner, Script script);

    // Reads a script; false with the reason for an unknown step or answer (the script is unchanged).
    static bool Parse(const std::string& text, Script& script, std::string& error);
    void SetScript(const Script& s) { script = s; }
    const Script& GetScript() const { return script; }
    SavedGamesService& Inner() { return *inner; }

    // What reached the fake, for tests and the console.
    struct Counts {
        int signIns = 0, opens = 0, reads = 0, commits = 0, deletes = 0;
    };
    const Counts& Calls() const { return counts; }

    void SetDebugLog(bool on) override { inner->SetDebugLog(on); }
    void Authenticate(bool interactive, SignInCallback done) override;
    bool IsAuthenticated() const override;
    void Open(const std::string& name, SavedGameDataSource source, SavedGameConflictStrategy strategy,
              OpenCallback done) override;
    void Read(const SavedGameMetadata& game, ReadCallback done) override;
    void Commit(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const Bytes& data,
                CommitCallback done) override;
    void Delete(const SavedGameMetadata& game, DeleteCallback done) override;
    void Poll() override;

private:
    std::unique_ptr<SavedGamesService> inner;
    Script script;
    Counts counts;
    bool refusedSignIn = false;
    SavedGamesAnswers answers;
};

}  // namespace Platform
