// TComponent: named objects owned by another component (which destroys them),
// with a loading state while a stored layout builds them and a notice to
// interested components when one goes away.
#pragma once

#include "forms/exceptions.h"
#include "forms/graphic.h"
#include "forms/objects.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TLayoutReader;
struct TLayoutValue;

class EComponentError : public Exception { using Exception::Exception; };

enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    const char* ClassName() const override { return "TComponent"; }

    // --- attributes
    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value);
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const { return FComponents.at(static_cast<size_t>(Index)); }
    // An owned component by name, without regard to case; none when missing.
    TComponent* FindComponent(const std::string& AName) const;
    intptr_t Tag = 0;

    bool Loading() const { return FLoading; }
    bool Destroying() const { return FDestroying; }

    // --- operations
    // Asks to be told (Notification opRemove) when AComponent is destroyed.
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // --- layout loading
    void BeginLoading() { FLoading = true; }
    // Sets one stored property; false when this class has no such property.
    virtual bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader);
    // Places a component that a layout nests under another (a control into
    // its parent, a menu item into its menu); false when Parent can't hold it.
    virtual bool SetParentComponent(TComponent* Parent);
    // Called once the whole layout is built and its references resolved.
    virtual void Loaded() { FLoading = false; }

protected:
    virtual void Notification(TComponent* AComponent, TOperation Operation);
    void BeginDestroy() { FDestroying = true; }

private:
    void InsertComponent(TComponent* C);
    void RemoveComponent(TComponent* C);

    TComponent* FOwner = nullptr;          // owns this
    std::vector<TComponent*> FComponents;  // owned
    std::vector<TComponent*> FFreeNotifies; // not owned; told when this goes
    std::string FName;
    bool FLoading = false;
    bool FDestroying = false;
};
