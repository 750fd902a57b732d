#pragma once
// The save object: every bit of the player's progress, as a list of typed entries. Small values
// live in the key-value store entry (LikePlayerPrefsData, ID "PlayerPrefs"); larger state in
// entries of their own class. Entries are found by their exact class and, where a class has
// several entries, by ID. Main thread only; the save manager serialises it on a worker, and
// nothing may change it meanwhile.
//
// Every entry class has a stable name (QM_SAVE_ENTRY) and is registered by it
// (QM_REGISTER_SAVE_ENTRY), so that the save file names each entry by its class and a reader
// can build it again, and refuse a name it does not know, without relying on compiler type
// names. "Exactly class E" means: an entry whose stable name is E's.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/assets/Field.h"

// Declares the stable name of a save-entry class, in its class body: the namespace-qualified
// class name, a nested class joined to its outer class with "+"
// (e.g. "VeskSaveSystem.BaseSaveData+LikePlayerPrefsData"). Renaming it orphans saved entries.
// It also gives the class its copy for a save (CopyForSave): an entry's fields are plain values
// and containers of them, so that a copy shares nothing the game changes afterwards.
#define QM_SAVE_ENTRY(StableName)                                                               \
    static constexpr std::string_view StaticSaveEntryName = StableName;                         \
    std::string_view SaveEntryName() const override { return StaticSaveEntryName; }            \
    std::shared_ptr<::VeskSaveSystem::BaseSaveData::Data> CopyForSave() const override {        \
        return ::VeskSaveSystem::BaseSaveData::Data::CopyOfExactly<std::remove_cvref_t<decltype(*this)>>(*this); \
    }

namespace VeskSaveSystem {

class BaseSaveData {
public:
    // Base of every save entry.
    class Data {
    public:
        virtual ~Data() = default;
        std::string ID;
        // The stable name of the entry's class (declared with QM_SAVE_ENTRY).
        virtual std::string_view SaveEntryName() const = 0;
        // The entry's saved fields (ID included), for the save file's reader and writer.
        virtual void Describe(Platform::FieldVisitor& f) { f("ID", ID); }
        // A copy that no later change of this entry reaches, for a save's worker to write; null
        // when the entry has none (a subclass that does not declare its own name), and the save
        // then takes the entry's written form instead.
        virtual std::shared_ptr<Data> CopyForSave() const { return nullptr; }

    protected:
        template <class Self> static std::shared_ptr<Data> CopyOfExactly(const Self& self) {
            if constexpr (std::is_copy_constructible_v<Self>) {
                if (typeid(self) == typeid(Self)) return std::make_shared<Self>(self);
            }
            return nullptr;
        }
    };
    class LikePlayerPrefsData;

    virtual ~BaseSaveData() = default;

    int SaveVersion = 1;
    // Name of the save and the stem of its file name; empty until a load has finished.
    std::string Name;
    std::vector<std::shared_ptr<Data>> AllDatas;

    // The stable name of the save-root class, for the "$type" tag of the saved root.
    virtual std::string_view RootTypeName() const { return "VeskSaveSystem.BaseSaveData"; }
    // The root's own saved fields (the entries are written apart, under "AllDatas").
    virtual void DescribeRoot(Platform::FieldVisitor& f) {
        f("SaveVersion", SaveVersion);
        f("Name", Name);
    }

    // The key-value store: the LikePlayerPrefsData entry with ID "PlayerPrefs", made on first use.
    LikePlayerPrefsData& LikePlayerPrefs();

    // The first entry of exactly class E; appended (with an empty ID) when there is none.
    template <class E> std::shared_ptr<E> GetData() {
        if (auto found = Find<E>(nullptr)) return found;
        auto made = std::make_shared<E>();
        AllDatas.push_back(made);
        return made;
    }
    // The first entry of exactly class E with this ID; appended with that ID when there is none.
    template <class E> std::shared_ptr<E> GetData(const std::string& id) {
        if (auto found = Find<E>(&id)) return found;
        auto made = std::make_shared<E>();
        made->ID = id;
        AllDatas.push_back(made);
        return made;
    }
    // Replaces the first entry of exactly class E (newData may be of a subclass), or appends.
    template <class E> void SetData(std::shared_ptr<E> newData) { Put<E>(std::move(newData), nullptr); }
    // Sets newData's ID, then replaces the first entry of class E with that ID, or appends.
    template <class E> void SetData(std::shared_ptr<E> newData, const std::string& id) {
        if (!newData) return;
        newData->ID = id;
        Put<E>(std::move(newData), &id);
    }

    // True when a class declares its stable name itself (a subclass that does not would be taken
    // for its base class).
    template <class E> static constexpr bool DeclaresOwnName =
        std::is_same_v<decltype(&E::SaveEntryName), std::string_view (E::*)() const>;

private:
    template <class E> size_t IndexOf(const std::string* id) const {
        static_assert(DeclaresOwnName<E>, "a save entry class declares its stable name with QM_SAVE_ENTRY");
        for (size_t i = 0; i < AllDatas.size(); ++i) {
            const Data* d = AllDatas[i].get();
            if (d && d->SaveEntryName() == E::StaticSaveEntryName && dynamic_cast<const E*>(d) && (!id || d->ID == *id))
                return i;
        }
        return AllDatas.size();
    }
    template <class E> std::shared_ptr<E> Find(const std::string* id) const {
        size_t i = IndexOf<E>(id);
        return i < AllDatas.size() ? std::dynamic_pointer_cast<E>(AllDatas[i]) : nullptr;
    }
    template <class E> void Put(std::shared_ptr<E> newData, const std::string* id) {
        if (!newData) return;
        size_t i = IndexOf<E>(id);
        if (i < AllDatas.size()) AllDatas[i] = std::move(newData);
        else AllDatas.push_back(std::move(newData));
    }
};

// The save-entry classes by stable name: what a save file's reader builds each entry with.
class SaveEntryRegistry {
public:
    using Factory = std::function<std::shared_ptr<BaseSaveData::Data>()>;

    // Adds a class; false (logged) for an empty name, an empty factory, or a name already taken.
    static bool Register(std::string_view name, Factory factory);
    template <class E> static bool Register() {
        static_assert(std::is_base_of_v<BaseSaveData::Data, E>, "a save entry derives from BaseSaveData::Data");
        static_assert(BaseSaveData::DeclaresOwnName<E>, "a save entry class declares its stable name with QM_SAVE_ENTRY");
        return Register(E::StaticSaveEntryName, [] { return std::make_shared<E>(); });
    }
    // A new entry of the named class; null when no class has that name.
    static std::shared_ptr<BaseSaveData::Data> Create(std::string_view name);
    static bool Has(std::string_view name);
    // Registered names in alphabetical order.
    static std::vector<std::string> Names();
};

}  // namespace VeskSaveSystem

#define QM_SAVE_CONCAT_INNER(a, b) a##b
#define QM_SAVE_CONCAT(a, b) QM_SAVE_CONCAT_INNER(a, b)
// Registers a save-entry class by its stable name (at namespace scope in its .cpp file).
#define QM_REGISTER_SAVE_ENTRY(Type)                                      \
    [[maybe_unused]] static const bool QM_SAVE_CONCAT(qmRegisteredSaveEntry, __COUNTER__) = \
        ::VeskSaveSystem::SaveEntryRegistry::Register<Type>()

// The key-value store entry completes the picture (it derives from Data above).
#include "game/persistence/LikePlayerPrefsData.h"
