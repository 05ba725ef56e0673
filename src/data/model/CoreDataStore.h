#pragma once
// Owns the game's object store: the model, the store file
// "quorvane-model.sqlite" in the documents folder and the one main-queue
// context every record lives in. Installs the seed from the bundle, migrates
// old files, keeps a last good copy of the store at each clean exit and a
// copy beside it before each migration, sets a foreign write-ahead log aside
// before anything opens the file for writing, and when the file is damaged
// sets it aside, puts a copy of ours back (or the seed) and says what was
// lost. A file that is newer, read-only, not a file or in use is never
// changed: the launch runs in memory (on a copy of the learners when the file
// can be read, and says so) or stops. One shared instance for the life of
// the process.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/model/LearnerIdentity.h"
#include "platform/store/PersistentStore.h"

namespace quorvane {

class ManagedObjectContext;
class ManagedObjectModel;

class CoreDataStore {
public:
    static constexpr const char* kStoreName = "quorvane-model";
    static constexpr const char* kSeedFolder = "Assets/db";
    static constexpr const char* kStoreFileName = "quorvane-model.sqlite";
    static constexpr const char* kStoreSharedMemoryFileName = "quorvane-model.sqlite-shm";
    static constexpr const char* kStoreLogFileName = "quorvane-model.sqlite-wal";
    static constexpr const char* kResetAlertTitle = "Oops!";
    static constexpr const char* kResetAlertMessage =
        "Looks like something went wrong with the database upgrade.\n\n"
        "Our fault not yours. We'll need to refresh the database so you can continue using Numblewick.\n\n"
        "Sorry about this, we are working hard to avoid this in future.";
    static constexpr const char* kResetAlertButton = "OK";
    // What the person is told when the store was damaged (not an upgrade).
    static constexpr const char* kDamagedAlertOpening = "Something went wrong with the learners' saved data.";
    // Followed by the date and time the copy was made.
    static constexpr const char* kRestoredAlertText =
        "Everything saved up to the last time Numblewick was closed is back (";
    static constexpr const char* kRestoredAlertTail = "). What was played after that could not be kept.";
    static constexpr const char* kNotRestoredAlertText =
        "No earlier copy could be put back, so Numblewick starts afresh with no learners.";
    // Followed by the name of the kept copy
    // (on a line of its own: a long name must not leave a word alone).
    static constexpr const char* kKeptCopyAlertText = "The damaged data was kept in the game's data folder as:\n";
    // A write-ahead log found beside the store that is not its own.
    static constexpr const char* kForeignLogAlertTitle = "Learners' data checked";
    static constexpr const char* kForeignLogAlertText =
        "A file that did not belong to the learners' saved data was found beside it. It was moved away, so the "
        "learners and their answers are safe; what was played after Numblewick was last closed may be missing. "
        "It was kept in the game's data folder as:\n";
    // The game's own log of a round cut short, marked for this store but
    // started on another state than the file found at its name (an older
    // file put back after a kill), which no copy could take: no stranger.
    static constexpr const char* kOwnLogAlertText =
        "The answers of a round that was cut short could not be put back, because the learners' saved data was "
        "changed since; some of them may be missing. They were kept in the game's data folder as:\n";
    // A damaged store is renamed to its name plus this, the number that
    // orders it and the date (SetAsideOrder); which of them are kept is
    // DamagedStoreCopies' rule: the last copy holding a learner is never
    // removed.
    static constexpr const char* kDamagedSuffix = ".damaged-";
    // A copy of a newer game's model version met where a copy of ours
    // belongs (after a downgrade) is renamed to the store's name plus this,
    // the version, "-", a number and the date, and kept for that game: never
    // pruned, only replaced by a newer copy of the same version.
    static constexpr const char* kNewerCopySuffix = ".newer-version-";
    // The last good copy of the store, written at each clean exit; put back
    // when the store is damaged. Only a store of ours ever goes over it, and
    // one that is not (damaged, foreign, empty) is first set aside under the
    // damaged name, like a damaged store.
    static constexpr const char* kLastGoodSuffix = ".last-good";
    // An older last good copy kept aside when a parent's removal of a
    // learner let a store holding less of that learner go over it: the
    // store's name plus this, a number and the date; the newest
    // kOlderLastGoodKept (by their numbers, SetAsideOrder) stay.
    static constexpr const char* kOlderLastGoodSuffix = ".last-good.older-";
    static constexpr std::size_t kOlderLastGoodKept = 3;
    // An earlier game's list of the logins of the learners a parent removed
    // since the last good copy was written (settings): moved into the
    // store's records at the start, for the learners it no longer holds.
    static constexpr const char* kLearnersRemovedKey = "StoreLearnersRemovedByParent";
    // Told when the store opened without the learners its last good copy
    // holds, and the copy was put back.
    static constexpr const char* kLearnersGoneAlertOpening = "The learners were missing from their saved data.";
    // Told when the store opened without answers its last good copy holds
    // (an older file put back, a full disk, a log of another copy), and
    // the copy was put back.
    static constexpr const char* kBehindAlertOpening =
        "Some answers were missing from the learners' saved data, so their last good copy was put back.";
    static constexpr const char* kCaughtUpAlertTail = ").";
    // Followed by the name the store as it was found is kept under.
    static constexpr const char* kKeptAsFoundAlertText =
        "The data as it was found was kept in the game's data folder as:\n";
    // The store as it was before its last migration, beside the last good
    // copy (never over it); put back instead when it is the newer of the two.
    static constexpr const char* kPreMigrationSuffix = ".pre-migration";
    // Added to the damage alert when a copy that could have been put back was
    // not a store of ours; followed by the name it is kept under.
    static constexpr const char* kCopySetAsideAlertText =
        "The earlier copy could not be used either. It was kept in the game's data folder as:\n";
    // Told once (remembered in the settings until a copy is kept again) when
    // a clean exit could not keep the last good copy; followed by its name.
    static constexpr const char* kNoLastGoodCopyAlertTitle = "Spare copy not kept";
    static constexpr const char* kNoLastGoodCopyAlertText =
        "Each time Numblewick closes it keeps a spare copy of the learners' saved data, but it cannot: something "
        "else stands where the copy belongs, or the copy could not be written. The learners' data itself is safe. A "
        "grown-up can move this item out of the game's data folder:\n";
    // Told instead when the exit kept the copy as it was because it holds
    // what the store lacks, or may (the two could not be compared): that
    // copy must stay where it is.
    static constexpr const char* kCopyHoldsMoreAlertText =
        "Each time Numblewick closes it keeps a spare copy of the learners' saved data. Last time it kept the copy "
        "it already had, because the saved data may lack something that copy holds. Please leave it in the game's "
        "data folder:\n";
    // The settings that remember a clean exit that kept no last good copy
    // (and whether the copy left holds more than the store), and that the
    // person was told.
    static constexpr const char* kLastGoodCopyFailedKey = "StoreLastGoodCopyFailed";
    static constexpr const char* kLastGoodCopyHoldsMoreKey = "StoreLastGoodCopyHoldsMore";
    static constexpr const char* kLastGoodCopyFailureToldKey = "StoreLastGoodCopyFailureTold";
    // A log that is not the store's own is renamed to the log's name plus
    // this, a number and the date (its index the same).
    static constexpr const char* kForeignLogSuffix = ".foreign-";
    static constexpr const char* kKeptLogSuffix = ".before-open";
    // The last good copy with a log applied that was started on its state,
    // made under the store's hidden name plus this before it is put back.
    static constexpr const char* kWithLogSuffix = ".with-log";
    // Told once when the launch runs on an in-memory copy of the seed.
    static constexpr const char* kInMemoryAlertTitle = "Playing without saving";
    static constexpr const char* kNewerStoreMessage =
        "The learners' data was saved by a newer version of Numblewick. This version leaves it untouched: "
        "install the newer version to play with it. Until then you can play, but nothing is saved.";
    static constexpr const char* kReadOnlyStoreMessage =
        "The learners' data cannot be written: the file is read-only. It is left untouched; you can play with "
        "the learners as they are, but nothing is saved.";
    static constexpr const char* kReadOnlyFolderMessage =
        "The learners' data cannot be written: its folder is read-only. It is left untouched; you can play with "
        "the learners as they are, but nothing is saved.";
    static constexpr const char* kNotAFileMessage =
        "The learners' data cannot be opened: a folder or other item stands where its file belongs. It is left "
        "untouched; you can play, but nothing is saved.";
    static constexpr const char* kUnavailableStoreMessage =
        "The learners' data cannot be opened just now. It is left untouched; you can play, but nothing is saved.";
    static constexpr const char* kNoStoreMessage =
        "The learners' data could not be set up on this computer. You can play, but nothing is saved.";
    // Said when the store stays in use by another program; the game ends.
    static constexpr const char* kStoreInUseMessage =
        "Numblewick is already running, or another program is using its data. Close it and start the game "
        "again; nothing was changed.";

    static CoreDataStore& defaultStore();
    // The shared instance's context, opening the store on first use.
    static std::shared_ptr<ManagedObjectContext> mainQueueContext();
    // The context registered for the entity classes, else mainQueueContext().
    static std::shared_ptr<ManagedObjectContext> defaultContext();
    // Forgets the shared instance and the registered context, so the next use
    // starts as a new process would (tests).
    static void resetDefaultStoreForTesting();

    // The context, creating it and opening the store on first use.
    std::shared_ptr<ManagedObjectContext> getMainQueueContext();
    // The opened store, opening it on first use; with `retry` off a failure
    // resets, reseeds and tries once more.
    std::shared_ptr<PersistentStore> persistentStoreCoordinator(bool retry);
    std::shared_ptr<const ManagedObjectModel> managedObjectModel();
    // The store's main file, shared-memory file and write-ahead log.
    std::vector<std::filesystem::path> persistentStoreURL() const;

    // Copies the seed store into the documents folder when no store is there
    // (or always, with `force`). A missing store beside a copy of it (the
    // last good or pre-migration copy, a scratch copy, a damaged copy
    // holding a learner) is a restore cut short, not a first launch: it is
    // finished and told as a damage is.
    void bootstrapPersistantStoreIfRequired(bool force);
    bool isMigrationNeeded();
    std::optional<PersistentStore::Metadata> sourceMetadata(std::string* error = nullptr);
    // Steps the store file to the current model version; false when a step
    // failed (the file then stays at the last version reached).
    bool migrate(std::string* error = nullptr);
    // Why the store is replaced: it tells what the person is told.
    enum class RefreshCause {
        // The file is damaged: set aside, the last good copy put back.
        Damaged,
        // The file could not be brought to this version: the upgrade apology.
        UpgradeFailed,
        // Reference data is missing and no learner is there to lose: the
        // seed replaces the store without a word to the child.
        MissingReferenceData,
        // The store opened without a learner while its last good copy holds
        // learners no parent removed: the copy is put back.
        LearnersGone,
        // The store opened without answers its last good copy holds, of
        // learners no parent removed: the copy is put back.
        Behind,
    };
    // Reset, put back the last good copy (or the seed), tell, reopen. A file
    // the game must not change (newer, read-only, in use) is left where it is.
    std::shared_ptr<PersistentStore> refreshPersistenceStore(bool retry);
    std::shared_ptr<PersistentStore> refreshPersistenceStore(bool retry, RefreshCause cause);
    // Writes the open store's last good copy (clean exit), after setting
    // aside one there that is not a store of ours. Nothing is written for a
    // store running in memory. A failure is logged and remembered, so the
    // next launch tells the person. A store holding less of some learner
    // than the copy (the learner gone, or fewer answers) never goes over
    // it: unless a parent removed that learner, the copy stays as it is
    // (logged); if one did, the copy is kept aside as an older one first.
    bool keepLastGoodCopy();
    // The learners a parent removed since `copy` was written (recorded in
    // the store by the save that deleted them and not in the copy; an
    // earlier game kept them in the settings) that the store no longer
    // holds: only they may be missing from the copy.
    LearnerIdentity::Learners learnersRemovedByParent(const std::filesystem::path& copy) const;
    // Copies the rows of an entity's table (its family's) from the seed into
    // the open store when the store's table is empty: reference data lost
    // while learners are there to keep. The rows added; nullopt on failure.
    std::optional<std::int64_t> refillFromSeed(const std::string& entityName);
    std::filesystem::path lastGoodCopyPath() const;
    std::filesystem::path preMigrationCopyPath() const;
    // Lets go of the context, model and store and keeps the store files
    // aside under the damaged name; they stay at their names until a
    // replacement goes over them.
    void reset();
    // Keeps whichever of the three store files exist under the damaged name
    // of this moment (logged) by a hard link (a copy where the file system
    // has none), then prunes the damaged copies (DamagedStoreCopies). The
    // store stays at its name: the folder is never without one.
    void keepDbFilesAside();
    void registerDefaultContextWithModels(const std::shared_ptr<ManagedObjectContext>& context);

    // True when this launch runs on an in-memory store: the file must not be
    // changed, or could not be opened even after a reseed.
    bool isRunningInMemory() const;
    // True when another process held the store past the busy timeout: the
    // game must end without touching it.
    bool isStoreInUse() const { return storeInUse; }
    // False when this launch plays on the seed standing in for the folder's
    // store: in memory, or put in its place after damage when no copy could
    // be put back. Its learners are not the folder's, so what the settings
    // know of learners is not overwritten from it.
    bool isFolderOwnStore() const { return !seedStandsIn; }

private:
    CoreDataStore() = default;
    // Why the store file must not be written (read-only, not a file, no room
    // for it), as a message for the user (null when another alert tells it)
    // and a reason for the log; nullopt when it may.
    struct Refusal {
        const char* message;
        std::string reason;
    };
    std::optional<Refusal> refusalToWrite() const;
    // Runs this launch on a copy in memory (of a read-only store when it can
    // be read, else of the seed), said in one log line and told to the user
    // once (unless `message` is null).
    std::shared_ptr<PersistentStore> runInMemory(const char* message, const std::string& reason);
    std::shared_ptr<PersistentStore> openInMemorySeed();
    std::shared_ptr<PersistentStore> markInUse(const std::string& reason);
    // Releases context, model and store, leaving the files alone.
    void releaseFields();
    // The damaged-name suffix (or another) and what follows it in the next
    // name of that family beside `main` (SetAsideOrder).
    static std::string damagedStamp(const std::filesystem::path& main, const std::string& suffix = kDamagedSuffix);
    // The name of a damaged copy already holding `store` with `log` beside
    // it (the same files, or the same bytes), when one is in the folder.
    std::optional<std::string> damagedCopyOf(const std::filesystem::path& store,
                                             const std::filesystem::path& log) const;
    // Whether a file the game set aside is still in the data folder.
    bool isStillInFolder(const std::string& name) const;
    void keepNewestDamagedStores();
    // A copy of the write-ahead log taken before the file is opened.
    std::filesystem::path keptLogPath() const;
    void keepLogBeforeOpening();
    void removeKeptLog();
    std::optional<std::filesystem::path> seedResource(const std::string& type) const;
    // Sets a write-ahead log beside the store aside when it is not the
    // store's own; once a launch, before any write open.
    void setForeignLogAside();
    // A log of the game's started on another state than the store's
    // (`startedOn`): when that is the last good copy's, the copy with the
    // log applied is put back when it holds more than the store as found
    // (kept aside), told as a store behind its copy; or it waits for a start
    // with room. False when the log is foreign after all (`reason` adds why).
    bool putBackCopyWithLog(const std::string& startedOn, std::string& reason);
    // Sets aside a link, FIFO, socket or device at a name of a file the game
    // or SQLite keeps beside the store (they would be followed or waited on
    // for ever); once a launch, before anything reads or opens the store. A
    // folder there, or an item that stays, leaves the store unwritten.
    void setAsideWhatIsNotAFile();
    // Puts the newest of the last good and pre-migration copies that is a
    // store of ours in place of the store (migrated when older); a regular
    // file that is not is set aside, a link or folder is left alone. The
    // copy's date and time as text, nullopt when none could be put back.
    std::optional<std::string> restoreLastGoodCopy();
    // Removes the store's log, shared-memory file and journal: what was
    // beside the file being replaced must not be applied to its successor.
    void removeSideFiles() const;
    // Finishes a restore cut short when the store is missing beside a copy
    // of it; false when nothing says a store was there (a first launch).
    bool finishInterruptedRestore();
    // Tells the person (alert) and the log that the store was replaced,
    // by the copy of `restoredFrom` or else the seed.
    void tellReplaced(RefreshCause cause, const std::string& what, const std::optional<std::string>& restoredFrom);
    // Why the store just opened must be caught up from its copy (the
    // newest store of ours among the last good and pre-migration copies,
    // the one a restore puts back): it lacks answers or learners the copy
    // holds that no parent removed. Logged; nullopt when it holds all of
    // it. Asked once a launch, before anything is played.
    std::optional<RefreshCause> storeBehindItsCopy();
    // The last good and pre-migration copies given (with their model
    // versions) in the order a restore tries them: by what they hold, the
    // later first (the last good one when neither tells), never by their
    // file times.
    std::vector<std::pair<std::filesystem::path, int>>
    copiesByContent(std::vector<std::pair<std::filesystem::path, int>> copies) const;
    // The logins an earlier game listed in the settings as removed by a
    // parent that the store no longer holds.
    std::set<std::string> earlierGameRemovals() const;
    // Moves that list into the store's own records, once the start's store
    // is settled, and drops it from the settings.
    void settleEarlierGameRemovals();
    // Gives the store just opened what tells its learners apart: each an
    // identity from the moment she is made (LearnerIdentity), removals
    // recorded learner by learner. Once per open; nothing is written when
    // the store has them.
    void keepLearnersByIdentity();
    // Tells the person at the start when the disk cannot take a save, even
    // if the last exit could not record its failure.
    void tellIfDiskIsFull();
    // Runs the launch on the learners of a copy that could not be put back
    // for want of room, in memory: nothing is saved, and the store (or its
    // absence) is left for the next start to catch up.
    std::shared_ptr<PersistentStore> runOnCopyWaitingForRoom();
    // Scratch copies (`.partial`) left beside a store by a copy cut short
    // are set aside as damaged copies, whose rule keeps them only when they
    // hold a learner; once a launch.
    void setScratchCopiesAside();
    // Links (or copies) `from` to `to`, a new name.
    static bool keepAs(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error);
    void keepOlderLastGoodCopy(const std::filesystem::path& copy);
    // Copies the store, when it is a store of ours, to the pre-migration copy.
    void keepCopyBeforeMigration();
    // Makes room for a new copy at `copy`: a regular file there that is not
    // a store of ours is set aside; false (with the reason) when something
    // stays in the way.
    bool clearForNewCopy(const std::filesystem::path& copy, std::string* error);
    // Renames a copy that is not a store of ours to the damaged name (kept
    // as a damaged store is); the name, or nullopt when it stayed.
    std::optional<std::string> setCopyAside(const std::filesystem::path& copy, const std::string& reason);
    void rememberLastGoodCopyKept(bool kept, bool copyHoldsMore = false);
    // Tells the person, once, when a clean exit kept no last good copy or
    // something that is not a file stands where it belongs.
    void tellIfNoLastGoodCopyKept();

    std::shared_ptr<ManagedObjectContext> context;
    std::shared_ptr<PersistentStore> coordinator;
    std::shared_ptr<const ManagedObjectModel> model;
    // Set when the file is one the game must not change this launch.
    bool fileProtected = false;
    bool storeInUse = false;
    bool inMemoryAlertShown = false;
    // The last metadata read found the file in use; reading it again would
    // wait the busy timeout a second time.
    bool metadataFoundInUse = false;
    bool logChecked = false;
    bool besideChecked = false;
    // What stays beside the store that is not a file, when something does.
    std::string notAFileBeside;
    // The name the last damaged store was set aside under.
    std::string lastSetAsideName;
    // The names copies that could not be put back were set aside under.
    std::vector<std::string> copiesSetAside;
    bool lastGoodCopyChecked = false;
    bool seedStandsIn = false;
    bool learnersChecked = false;
    bool scratchChecked = false;
    bool earlierRemovalsSettled = false;
    bool diskChecked = false;
    // This start put a copy back in the store's place.
    bool copyPutBack = false;
    // A copy of ours that could not be put back because the disk is full.
    std::optional<std::filesystem::path> copyWaitingForRoom;
};

} // namespace quorvane
