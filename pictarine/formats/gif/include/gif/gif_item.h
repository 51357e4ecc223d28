// The base of every GIF block object (TGifItem) and of the owned lists of
// them (TGifList). Every item reads and writes its own bytes.
#pragma once

#include "gif/gif_errors.h"

#include "forms/objects.h"
#include "forms/streams.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TGifPicture;

class TGifItem : public TPersistent {
public:
    explicit TGifItem(TGifPicture* Image) : FImage(Image) {}
    const char* ClassName() const override { return "TGifItem"; }

    TGifPicture* Image() const { return FImage; }
    // The format version the item needs: 1 = 87a, 2 = 89a.
    virtual int GetVersion() const { return 1; }
    virtual void Warning(int Severity, const std::string& Message);
    virtual void SaveToStream(TStream& Stream) = 0;
    virtual void LoadFromStream(TStream& Stream) = 0;
    void SaveToFile(const std::string& FileName);
    void LoadFromFile(const std::string& FileName);

protected:
    TGifPicture* FImage; // the owning picture, not owned
};

// An ordered list that owns its items.
template <class T>
class TGifList : public TPersistent {
public:
    explicit TGifList(TGifPicture* Image) : FImage(Image) {}
    ~TGifList() override { Clear(); }
    TGifList(const TGifList&) = delete;
    TGifList& operator=(const TGifList&) = delete;

    TGifPicture* Image() const { return FImage; }
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    T* Items(int32_t Index) const { return FItems.at(size_t(Index)); }
    T* operator[](int32_t Index) const { return Items(Index); }
    int32_t Add(T* Item)
    {
        FItems.push_back(Item);
        return Count() - 1;
    }
    void Insert(int32_t Index, T* Item) { FItems.insert(FItems.begin() + Index, Item); }
    // Frees the item.
    void Delete(int32_t Index)
    {
        T* item = FItems.at(size_t(Index));
        FItems.erase(FItems.begin() + Index);
        delete item;
    }
    // Takes the item out without freeing it.
    void Remove(T* Item)
    {
        const int32_t i = IndexOf(Item);
        if (i >= 0)
            FItems.erase(FItems.begin() + i);
    }
    int32_t IndexOf(const T* Item) const
    {
        for (size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i] == Item)
                return static_cast<int32_t>(i);
        return -1;
    }
    void Clear()
    {
        while (!FItems.empty())
            Delete(0);
    }
    virtual void SaveToStream(TStream& Stream)
    {
        for (T* item : FItems)
            item->SaveToStream(Stream);
    }

protected:
    TGifPicture* FImage;      // not owned
    std::vector<T*> FItems;   // owned
};
