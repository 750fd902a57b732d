#pragma once
// The save object: every bit of the player's progress, as a list of typed entries. Small values
// live in the key-value store entry (LikePlayerPrefsData, ID "PlayerPrefs"); larger state in
// entries of their own class. Entries are found by their exact class (a subclass never
// matches) and, where a class has several entries, by ID. Main thread only; the save manager
// serialises it on a worker, and nothing may change it meanwhile.
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/assets/Field.h"

namespace VeskSaveSystem {

class BaseSaveData {
public:
    // Base of every save entry.
    class Data {
    public:
        virtual ~Data() = default;
        std::string ID;
        // The entry's saved fields (ID included), for the save file's reader and writer.
        virtual void Describe(Platform::FieldVisitor& f) { f("ID", ID); }
    };
    class LikePlayerPrefsData;

    virtual ~BaseSaveData() = default;

    int SaveVersion = 1;
    // Name of the save and the stem of its file name; empty until a load has finished.
    std::string Name;
    std::vector<std::shared_ptr<Data>> AllDatas;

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

private:
    template <class E> size_t IndexOf(const std::string* id) const {
        for (size_t i = 0; i < AllDatas.size(); ++i) {
            const Data* d = AllDatas[i].get();
            if (d && typeid(*d) == typeid(E) && (!id || d->ID == *id)) return i;
        }
        return AllDatas.size();
    }
    template <class E> std::shared_ptr<E> Find(const std::string* id) const {
        size_t i = IndexOf<E>(id);
        return i < AllDatas.size() ? std::static_pointer_cast<E>(AllDatas[i]) : nullptr;
    }
    template <class E> void Put(std::shared_ptr<E> newData, const std::string* id) {
        if (!newData) return;
        size_t i = IndexOf<E>(id);
        if (i < AllDatas.size()) AllDatas[i] = std::move(newData);
        else AllDatas.push_back(std::move(newData));
    }
};

}  // namespace VeskSaveSystem

#include "game/persistence/LikePlayerPrefsData.h"
