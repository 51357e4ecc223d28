// Ownership, names and destruction notices of components.
#include "forms/component.h"

#include "forms/exceptions.h"
#include "forms/layout_reader.h"

#include <algorithm>
#include <cctype>

namespace {

// Keeps the ownership tree of components and the two-way lists through which unrelated components
// learn of each other's end. An owner holds its components in creation order and deletes them from
// the back; a dying component leaves its owner through RemoveComponent. FreeNotification enters
// both sides, so whichever goes first can tell the other with opRemove. Names are compared without
// regard to case.
bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool ValidName(const std::string& n)
{
    // An empty name is valid and means unnamed. Otherwise Edit_1 passes, while 1Edit fails on its
    // first character.
    if (n.empty())
        return true;
    if (!std::isalpha(static_cast<unsigned char>(n[0])) && n[0] != '_')
        return false;
    return std::all_of(n.begin(), n.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

void Remove(std::vector<TComponent*>& v, TComponent* c)
{
    v.erase(std::remove(v.begin(), v.end(), c), v.end());
}

} // namespace

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    FDestroying = true;
    // Tell the interested first: they may still look at this component.
    std::vector<TComponent*> notify;
    // Moved to a local list, so a Notification that calls RemoveFreeNotification cannot change the
    // vector being walked.
    notify.swap(FFreeNotifies);
    for (TComponent* c : notify) {
        // The back link goes first, or c would later notify an object that is gone.
        Remove(c->FFreeNotifies, this);
        c->Notification(this, TOperation::opRemove);
    }
    // Owned components go in reverse order of creation.
    while (!FComponents.empty()) {
        TComponent* c = FComponents.back();
        delete c; // removes itself from FComponents
    }
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::SetName(const std::string& Value)
{
    if (Value == FName)
        return;
    if (!ValidName(Value))
        throw EComponentError("A component named " + Value + " is not a valid identifier");
    // A change of case alone passes: for button1 to Button1 the match is this component itself.
    if (FOwner && !Value.empty()) {
        TComponent* other = FOwner->FindComponent(Value);
        if (other && other != this)
            throw EComponentError("A component named " + Value + " already exists");
    }
    FName = Value;
}

// Looks at directly owned components only, not at what they own in turn.
TComponent* TComponent::FindComponent(const std::string& AName) const
{
    if (AName.empty())
        return nullptr;
    for (TComponent* c : FComponents)
        if (SameName(c->FName, AName))
            return c;
    return nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) == AComponent->FFreeNotifies.end())
        AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent)
        return;
    Remove(FFreeNotifies, AComponent);
    Remove(AComponent->FFreeNotifies, this);
}

bool TComponent::ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader)
{
    if (Name == "Tag") {
        Tag = static_cast<intptr_t>(Reader.Integer(Value));
        return true;
    }
    return false;
}

bool TComponent::SetParentComponent(TComponent*)
{
    return false;
}

// Passes a removal down the ownership tree. An override has to call this, or the components it
// owns never hear of it.
void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    if (Operation == TOperation::opRemove)
        for (TComponent* c : FComponents)
            if (c != AComponent)
                c->Notification(AComponent, Operation);
}

void TComponent::InsertComponent(TComponent* C)
{
    FComponents.push_back(C);
    C->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* C)
{
    // Taken out before the broadcast, which therefore no longer reaches C itself.
    Remove(FComponents, C);
    C->FOwner = nullptr;
    if (!FDestroying)
        Notification(C, TOperation::opRemove);
}
