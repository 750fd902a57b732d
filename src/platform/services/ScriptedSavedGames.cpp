/*
 * Stands between the game and another service: each request is counted, then forwarded, answered
 * here with a made-up result, or dropped, as the script says for that step. Forwarded requests are
 * answered through the inner service and made-up answers wait in this object's own queue, so
 * Poll() drives both. A refused or canceled sign-in is remembered and makes later opens fail until
 * a sign-in is forwarded again.
 */
#include "platform/services/ScriptedSavedGames.h"

#include <map>
#include <sstream>

namespace Platform {
namespace {
using Answer = ScriptedSavedGames::Answer;
using Status = SavedGameRequestStatus;

// Error, and any answer without a case of its own, becomes InternalError.
Status StatusOf(Answer a) {
    switch (a) {
        case Answer::TimeOut: return Status::TimeOut;
        case Answer::AuthError: return Status::AuthenticationError;
        default: return Status::InternalError;
    }
}
}  // namespace

ScriptedSavedGames::ScriptedSavedGames(std::unique_ptr<SavedGamesService> inner) : inner(std::move(inner)) {}

ScriptedSavedGames::ScriptedSavedGames(std::unique_ptr<SavedGamesService> inner, Script script)
    : inner(std::move(inner)), script(script) {}

bool ScriptedSavedGames::Parse(const std::string& text, Script& out, std::string& error) {
    // The words are checked per step, so "signin=timeout" is rejected although "open=timeout" is
    // valid. "fail" is stored as Answer::Error.
    static const std::map<std::string, std::map<std::string, Answer>> allowed{
        {"signin", {{"ok", Answer::Pass}, {"refuse", Answer::Refuse}, {"cancel", Answer::Cancel}, {"silent", Answer::Silent}}},
        {"open", {{"ok", Answer::Pass}, {"timeout", Answer::TimeOut}, {"autherror", Answer::AuthError}, {"error", Answer::Error}, {"silent", Answer::Silent}}},
        {"read", {{"ok", Answer::Pass}, {"empty", Answer::Empty}, {"corrupt", Answer::Corrupt}, {"timeout", Answer::TimeOut}, {"error", Answer::Error}, {"silent", Answer::Silent}}},
        {"commit", {{"ok", Answer::Pass}, {"fail", Answer::Error}, {"timeout", Answer::TimeOut}, {"silent", Answer::Silent}}},
        {"delete", {{"ok", Answer::Pass}, {"fail", Answer::Error}}},
    };
    // Filled on the side and copied to `out` only at the end, so an error in a later item cannot
    // leave the caller with half a script.
    Script s;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        while (!item.empty() && item.front() == ' ') item.erase(item.begin());
        while (!item.empty() && item.back() == ' ') item.pop_back();
        // Stray commas are harmless: "read=empty,," sets just the read step.
        if (item.empty()) continue;
        size_t eq = item.find('=');
        // Without '=', eq is npos and the whole item becomes the step: "read" gives the answer "",
        // which the table lookup rejects. Spaces are trimmed only at the ends of an item, so "read
        // = ok" fails on the unknown step "read ".
        std::string step = item.substr(0, eq);
        std::string answer = eq == std::string::npos ? "" : item.substr(eq + 1);
        auto st = allowed.find(step);
        if (st == allowed.end()) {
            error = "unknown step \"" + step + "\" (signin, open, read, commit, delete)";
            return false;
        }
        auto an = st->second.find(answer);
        if (an == st->second.end()) {
            error = "unknown answer \"" + answer + "\" for " + step;
            return false;
        }
        // The table lookup has already limited the step to five names, so the last branch can only
        // be "delete". A new step needs a row above and a branch here, or it would overwrite
        // s.remove. A repeated step keeps its last answer.
        Answer* slot = step == "signin" ? &s.signIn : step == "open" ? &s.open : step == "read" ? &s.read
                       : step == "commit" ? &s.commit : &s.remove;
        *slot = an->second;
    }
    out = s;
    return true;
}

void ScriptedSavedGames::Authenticate(bool interactive, SignInCallback done) {
    ++counts.signIns;
    switch (script.signIn) {
        case Answer::Pass:
            // Cleared before the inner service replies, so from here IsAuthenticated() reports the
            // inner state again.
            refusedSignIn = false;
            inner->Authenticate(interactive, std::move(done));
            return;
        // The callback is dropped and refusedSignIn keeps its earlier value.
        case Answer::Silent: return;
        default: {
            // Takes effect at once, before the queued answer is delivered, and hides an inner
            // service that is already signed in.
            refusedSignIn = true;
            SignInStatus status = script.signIn == Answer::Cancel ? SignInStatus::Canceled : SignInStatus::InternalError;
            answers.Post([done, status] {
                if (done) done(status);
            });
        }
    }
}

bool ScriptedSavedGames::IsAuthenticated() const { return !refusedSignIn && inner->IsAuthenticated(); }

void ScriptedSavedGames::Open(const std::string& name, SavedGameDataSource source, SavedGameConflictStrategy strategy,
                              OpenCallback done) {
    ++counts.opens;
    if (script.open == Answer::Pass && !refusedSignIn) return inner->Open(name, source, strategy, std::move(done));
    // Tested before the refusal, so "open=silent" stays silent even after a refused sign-in.
    if (script.open == Answer::Silent) return;
    // A refused sign-in outranks the scripted fault: "signin=refuse,open=timeout" answers
    // AuthenticationError, not TimeOut.
    Status status = refusedSignIn ? Status::AuthenticationError : StatusOf(script.open);
    SavedGameMetadata meta;
    meta.Name = name;
    answers.Post([done, status, meta] {
        if (done) done(status, meta);
    });
}

void ScriptedSavedGames::Read(const SavedGameMetadata& game, ReadCallback done) {
    ++counts.reads;
    switch (script.read) {
        case Answer::Pass: return inner->Read(game, std::move(done));
        case Answer::Silent: return;
        case Answer::Empty:
        case Answer::Corrupt: {
            bool corrupt = script.read == Answer::Corrupt;
            // The real read still runs and its status is passed on, so a successful read arrives
            // as Success with empty or spoiled bytes.
            inner->Read(game, [done, corrupt](Status status, const Bytes& bytes) {
                Bytes changed;
                if (corrupt) {
                    // An empty block gets three bytes to spoil; only index 0 is hit, giving 5A 00
                    // 13. In a ten-byte block, indexes 0 and 7 change. XOR with a nonzero value
                    // always alters the byte.
                    changed = bytes.empty() ? Bytes{0xFF, 0x00, 0x13} : bytes;
                    // Spoils the header and every seventh byte, so no decoder can take it.
                    for (size_t i = 0; i < changed.size(); i += 7) changed[i] = static_cast<uint8_t>(changed[i] ^ 0xA5);
                }
                if (done) done(status, changed);
            });
            return;
        }
        default: {
            Status status = StatusOf(script.read);
            answers.Post([done, status] {
                if (done) done(status, {});
            });
        }
    }
}

void ScriptedSavedGames::Commit(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const Bytes& data,
                                CommitCallback done) {
    ++counts.commits;
    if (script.commit == Answer::Pass) return inner->Commit(game, update, data, std::move(done));
    if (script.commit == Answer::Silent) return;
    // The inner service never sees this commit, so it stores nothing from it. The answer carries a
    // copy of `game`, since the caller's object may be gone by the next Poll().
    Status status = StatusOf(script.commit);
    answers.Post([done, status, game] {
        if (done) done(status, game);
    });
}

void ScriptedSavedGames::Delete(const SavedGameMetadata& game, DeleteCallback done) {
    ++counts.deletes;
    if (script.remove == Answer::Pass) return inner->Delete(game, std::move(done));
    // Every answer other than Pass ends here, including a Silent or TimeOut put in through
    // SetScript.
    answers.Post([done] {
        if (done) done(Status::InternalError);
    });
}

void ScriptedSavedGames::Poll() {
    // The inner service goes first, so a made-up answer posted by one of its callbacks is still
    // delivered in this same Poll().
    inner->Poll();
    answers.Deliver();
}

}  // namespace Platform
