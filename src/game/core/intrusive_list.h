#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/core/asserts.h"

#include <functional>
#include <span>

/// Base of the items of an intrusive list: the links live in the item, so adding and removing allocate nothing. An
/// item is in at most one list at a time. A destroyed item reads as none, and ends any walk that reaches it.
template <class T>
class IntrusiveListNode : public engine::Component {
  TORVANE_COMPONENT(IntrusiveListNode, engine::Component)

 public:
  engine::Ref<T> previous;
  engine::Ref<T> next;

 protected:
  IntrusiveListNode() = default;
};

namespace KVX::Core {

/// A doubly linked list threaded through its items' own links; constant-time add and remove. The owner walks it by
/// hand (`for (T* item = list.Head(); item; item = item->next.Get())`) or with a range-for, which reads each link
/// when it advances: removing the current item ends the walk at it.
template <class T>
class IntrusiveList {
 public:
  T* Head() const { return head.Get(); }
  T* Tail() const { return tail.Get(); }
  int Count() const { return size; }
  bool IsReadOnly() const { return false; }

  void Add(T* item) {
    if (!head) {
      Asserts::Assert(size == 0);
      head = tail = item;
      item->next = nullptr;
      item->previous = nullptr;
    } else {
      tail->next = item;
      item->previous = tail;
      item->next = nullptr;
      tail = item;
    }
    ++size;
  }

  /// False, and nothing changes, when the item is linked nowhere.
  bool Remove(T* item) {
    if (head == item) {
      if (tail == item) {
        Asserts::Assert(size == 1);
        head = tail = nullptr;
      } else {
        head = head->next;
        head->previous = nullptr;
      }
    } else if (tail == item) {
      tail = tail->previous;
      tail->next = nullptr;
    } else if (!item->previous && !item->next) {
      return false;
    } else {
      item->previous->next = item->next;
      item->next->previous = item->previous;
    }
    item->next = nullptr;
    item->previous = nullptr;
    --size;
    return true;
  }

  void Clear() {
    for (T* item = head.Get(); item;) {
      T* following = item->next.Get();
      item->next = nullptr;
      item->previous = nullptr;
      item = following;
    }
    head = tail = nullptr;
    size = 0;
  }

  bool Contains(const T* item) const {
    for (T* each = head.Get(); each; each = each->next.Get()) {
      if (each == item) return true;
    }
    return false;
  }

  void CopyTo(std::span<T*> array, int arrayIndex) const {
    Asserts::Assert(arrayIndex >= 0 && arrayIndex + size <= static_cast<int>(array.size()), "no room to copy to");
    if (arrayIndex < 0) return;
    size_t at = static_cast<size_t>(arrayIndex);
    for (T* each = head.Get(); each && at < array.size(); each = each->next.Get()) array[at++] = each;
  }

  void ForEach(const std::function<void(T*)>& action) const {
    for (T* each = head.Get(); each; each = each->next.Get()) action(each);
  }

  /// Reads the link of the current item when it advances.
  class Enumerator {
   public:
    Enumerator(const IntrusiveList* list, T* node) : list_(list), node_(node) {}
    T* operator*() const { return node_; }
    Enumerator& operator++() {
      node_ = node_ ? node_->next.Get() : list_->Head();
      return *this;
    }
    bool operator!=(const Enumerator& other) const { return node_ != other.node_; }

   private:
    const IntrusiveList* list_;
    T* node_;
  };
  Enumerator begin() const { return Enumerator(this, Head()); }
  Enumerator end() const { return Enumerator(this, nullptr); }

 private:
  engine::Ref<T> head;
  engine::Ref<T> tail;
  int size = 0;
};

}  // namespace KVX::Core
