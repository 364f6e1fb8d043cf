#pragma once

#include "engine/base/name.h"
#include "engine/scene/arg.h"
#include "engine/scene/field_codec.h"

#include <array>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Collider;
class Component;
class Routine;
struct Contact;
class TypeInfoBase;

template <class T>
const TypeInfoBase& TypeOf();

/// The kinds of field that code can write by name (clips animate them); any other kind is Other.
enum class FieldValueKind : uint8_t { Other, Float, Bool, Vec3, Color };

/// One described field: its name and how to read, copy and check it.
class FieldInfo {
 public:
  virtual ~FieldInfo() = default;
  std::string_view Name() const { return name_; }
  /// Reads the field of `object` from an attribute's text.
  virtual bool ParseText(void* object, std::string_view text, LoadContext& context) const = 0;
  /// Reads the field from a child element; false when the type has no element form.
  virtual bool ParseElement(void* object, const XmlElement& element, LoadContext& context) const = 0;
  virtual void Copy(void* to, const void* from, const CloneContext& clone) const = 0;
  /// Whether the field is a float, bool, Vec3 or Color, which ValueAddress gives typed access to.
  virtual FieldValueKind ValueKind() const { return FieldValueKind::Other; }
  /// The field inside `object` (a pointer to the described type) for the kinds above; null for Other.
  virtual void* ValueAddress(void* /*object*/) const { return nullptr; }
  /// A field that holds assets of one type, alone or in a list: that type, and how many of its places hold none
  /// (an empty list counts as one), so that content checks can find slots left unfilled. `type` is empty for
  /// every other field.
  struct AssetPlaces {
    TypeKey type{};
    int empty = 0;
  };
  virtual AssetPlaces Assets(const void* /*object*/) const { return {}; }

 protected:
  explicit FieldInfo(std::string_view name) : name_(name) {}

 private:
  std::string name_;
};

/// A message handler of a component type. `Invoke` checks the argument against the method's parameter.
struct HandlerInfo {
  using Thunk = void (*)(Component* receiver, const HandlerInfo& handler, const Arg& arg);
  Name message;
  Thunk invoke = nullptr;
  /// The member function, stored as bytes (all member function pointers of single-inheritance classes share one size).
  alignas(void*) std::array<unsigned char, sizeof(void (Component::*)())> method{};
  bool startsRoutine = false;
};

/// The engine's lifecycle steps that a component type has, as thunks. Only the steps a type declares are called.
struct LifecycleSteps {
  void (*create)(Component*) = nullptr;          // OnCreate: once, when the object is first active
  void (*enable)(Component*) = nullptr;          // OnEnable
  void (*disable)(Component*) = nullptr;         // OnDisable
  void (*begin)(Component*) = nullptr;           // OnBegin: before its first frame and its first fixed step
  void (*frame)(Component*) = nullptr;           // OnFrame
  void (*fixedStep)(Component*) = nullptr;       // OnFixedStep
  void (*lateFrame)(Component*) = nullptr;       // OnLateFrame
  void (*destroy)(Component*) = nullptr;         // OnDestroy: only for components whose OnCreate ran
  void (*appPause)(Component*, bool) = nullptr;  // OnAppPause(paused)
  void (*appFocus)(Component*, bool) = nullptr;  // OnAppFocus(focused)
  void (*appQuit)(Component*) = nullptr;         // OnAppQuit
  void (*sceneLoaded)(Component*) = nullptr;     // OnSceneLoaded
  void (*contactEnter)(Component*, const Contact&) = nullptr;
  void (*contactStay)(Component*, const Contact&) = nullptr;
  void (*contactExit)(Component*, const Contact&) = nullptr;
  void (*triggerEnter)(Component*, Collider&) = nullptr;
  void (*triggerStay)(Component*, Collider&) = nullptr;
  void (*triggerExit)(Component*, Collider&) = nullptr;
};

/// The description of a component or record type, built once from its `Describe` function and shared by the scene
/// loader, cloning, messages and the content check.
class TypeInfoBase {
 public:
  TypeInfoBase(const TypeInfoBase&) = delete;

  std::string_view TypeName() const { return name_; }
  const TypeInfoBase* Base() const { return base_; }
  /// Whether this type is `other` or derives from it. Constant time.
  bool IsA(const TypeInfoBase& other) const { return other.depth_ <= depth_ && ancestors_[other.depth_] == &other; }
  /// A dense number, unique per type, for tables indexed by type.
  uint32_t Index() const { return index_; }
  /// Creates a component of this type with its defaults; null for abstract types and records.
  std::unique_ptr<Component> Create() const { return factory_ ? factory_() : nullptr; }
  bool IsAbstract() const { return factory_ == nullptr; }

  const FieldInfo* FindField(std::string_view field) const;
  /// Fields in description order, the base's first.
  std::span<const FieldInfo* const> Fields() const { return fields_; }
  /// The handler of a message, or null. A few nanoseconds: an open-addressed table by name id.
  const HandlerInfo* FindHandler(Name message) const;
  std::span<const HandlerInfo> Handlers() const { return handlers_; }
  const LifecycleSteps& Steps() const { return steps_; }
  /// Where the type's steps run among others: lower first; equal ones in the order they went live. Default 0.
  int ExecutionOrder() const { return executionOrder_; }

  /// Copies every described field from one object of this type to another.
  void CopyFields(void* to, const void* from, const CloneContext& clone) const;

 protected:
  TypeInfoBase(std::string_view name, const TypeInfoBase* base);
  void AddField(std::unique_ptr<FieldInfo> field);
  void AddHandler(const HandlerInfo& handler);
  void Seal();  // builds the handler table once Describe has run

  std::unique_ptr<Component> (*factory_)() = nullptr;
  LifecycleSteps steps_;
  int executionOrder_ = 0;

 private:
  std::string name_;
  const TypeInfoBase* base_;
  uint32_t depth_ = 0;
  uint32_t index_ = 0;
  std::vector<const TypeInfoBase*> ancestors_;
  std::vector<const FieldInfo*> fields_;  // the base's are shared with it
  std::vector<std::unique_ptr<FieldInfo>> ownFields_;
  std::vector<HandlerInfo> handlers_;
  std::vector<int32_t> handlerTable_;  // indices into handlers_, -1 empty; size is a power of two
};

/// Every registered component type, by name, for the scene loader. A type registers with TORVANE_REGISTER.
class TypeRegistry {
 public:
  static void Add(const TypeInfoBase& type);
  /// By full name ("KVX::UI::UIButton") or by the last part of it ("UIButton") when that is unambiguous.
  static const TypeInfoBase* Find(std::string_view name);
  static std::span<const TypeInfoBase* const> All();
};

namespace detail {

template <class T>
concept HasOwnDescribe = requires(TypeInfo<T>& type) {
  T::Describe(type);
}
&&std::is_same_v<decltype(&T::Describe), void (*)(TypeInfo<T>&)>;

template <class P>
using Param = std::remove_cvref_t<P>;

/// Converts a message argument to a handler's parameter type; false (and `why`) on a mismatch.
template <class P>
bool ConvertArg(const Arg& arg, P& out) {
  using Arg_ = Arg::Kind;
  if constexpr (std::is_same_v<P, bool>) {
    if (arg.GetKind() != Arg_::Bool) return false;
    out = arg.AsBool();
  } else if constexpr (std::is_same_v<P, float> || std::is_same_v<P, double>) {
    if (arg.GetKind() != Arg_::Float && arg.GetKind() != Arg_::Int) return false;
    out = static_cast<P>(arg.AsFloat());
  } else if constexpr (std::is_integral_v<P>) {
    if (arg.GetKind() != Arg_::Int) return false;
    out = static_cast<P>(arg.AsInt());
  } else if constexpr (std::is_enum_v<P>) {
    if (arg.GetKind() != Arg_::Int || (arg.ValueType() && arg.ValueType() != KeyOf<P>())) return false;
    out = static_cast<P>(arg.AsInt());
  } else if constexpr (std::is_same_v<P, std::string> || std::is_same_v<P, std::string_view>) {
    if (arg.GetKind() != Arg_::String) return false;
    out = P(arg.AsString());
  } else if constexpr (std::is_pointer_v<P> && std::is_base_of_v<Component, std::remove_pointer_t<P>>) {
    if (arg.GetKind() != Arg_::Component) return false;
    if (!arg.AsComponent()) return out = nullptr, true;
    out = dynamic_cast<P>(arg.AsComponent());
    if (!out) return false;
  } else if constexpr (std::is_same_v<P, Node*>) {
    if (arg.GetKind() != Arg_::Node) return false;
    out = arg.AsNode();
  } else {
    const P* value = arg.template As<P>();
    if (!value) return false;
    out = *value;
  }
  return true;
}

void ReportArgMismatch(const Component* receiver, const HandlerInfo& handler, const Arg& arg);
void StartRoutineFromMessage(Component* receiver, Name name, Routine routine);

template <class T, class M>
M LoadMethod(const HandlerInfo& handler) {
  M method;
  std::memcpy(&method, handler.method.data(), sizeof(M));
  return method;
}

template <class T, class M>
void StoreMethod(HandlerInfo& handler, M method) {
  static_assert(sizeof(M) == sizeof(handler.method), "member function pointers must be plain");
  std::memcpy(handler.method.data(), &method, sizeof(M));
}

}  // namespace detail

/// The builder handed to `T::Describe`: names T's scene fields and message handlers. A type's description starts as
/// a copy of its base's, so a derived type adds only what is its own.
///
///   void UIPausePopup::Describe(TypeInfo<UIPausePopup>& type) {
///     type.Field("resumeButton", &UIPausePopup::resumeButton)
///         .Handler("Signal_OnResumeRelease", &UIPausePopup::Signal_OnResumeRelease);
///   }
///
/// A handler that returns a Routine starts it, named after the message, so that a signal can start a routine.
template <class T>
class TypeInfo final : public TypeInfoBase {
 public:
  template <class V>
  TypeInfo& Field(std::string_view name, V T::*member);

  template <class R>
  TypeInfo& Handler(std::string_view message, R (T::*method)());
  template <class R, class P>
  TypeInfo& Handler(std::string_view message, R (T::*method)(P));
  /// Runs this type's steps (and its application events) before those of higher order: a clock that others read
  /// takes a negative order.
  TypeInfo& ExecutionOrder(int order) {
    executionOrder_ = order;
    return *this;
  }

 private:
  template <class U>
  friend const TypeInfoBase& TypeOf();
  TypeInfo(std::string_view name, const TypeInfoBase* base);
};

/// Declares, inside a component or record class, its type name and its base for the type system:
///   class UIPausePopup : public UIPopup {
///     TORVANE_COMPONENT(UIPausePopup, UIPopup)
/// Use `engine::Component` as the base of a direct component, and `void` for a record.
#define TORVANE_COMPONENT(TYPE, BASE)                  \
 public:                                               \
  using DescribedBase = BASE;                          \
  static constexpr std::string_view kTypeName = #TYPE; \
                                                       \
 private:

/// The same for a plain record with described fields (a struct; its members stay public).
#define TORVANE_RECORD(TYPE)  \
 public:                      \
  using DescribedBase = void; \
  static constexpr std::string_view kTypeName = #TYPE;

#define TORVANE_CONCAT_INNER(a, b) a##b
#define TORVANE_CONCAT(a, b) TORVANE_CONCAT_INNER(a, b)
/// Makes a concrete component type known to the scene loader by name. Put it in the type's .cpp file.
#define TORVANE_REGISTER(TYPE)                                     \
  static const bool TORVANE_CONCAT(kTorvaneRegistered, __LINE__) = \
      (::engine::TypeRegistry::Add(::engine::TypeOf<TYPE>()), true)

// ---- implementation of the templates ----

namespace detail {

template <class V>
struct IsAssetPointer : std::false_type {};
template <class A>
requires std::is_base_of_v<Asset, A>
struct IsAssetPointer<std::shared_ptr<A>> : std::true_type {
};
template <class V>
struct IsAssetList : std::false_type {};
template <class A>
struct IsAssetList<std::vector<A>> : IsAssetPointer<A> {};

template <class T, class V>
class MemberField final : public FieldInfo {
 public:
  MemberField(std::string_view name, V T::*member) : FieldInfo(name), member_(member) {}
  bool ParseText(void* object, std::string_view text, LoadContext& context) const override {
    return FieldCodec<V>::ParseText(text, static_cast<T*>(object)->*member_, context);
  }
  bool ParseElement(void* object, const XmlElement& element, LoadContext& context) const override {
    if constexpr (HasElementForm<V>) {
      return FieldCodec<V>::ParseElement(element, static_cast<T*>(object)->*member_, context);
    } else {
      return ParseItem(element, static_cast<T*>(object)->*member_, context);
    }
  }
  void Copy(void* to, const void* from, const CloneContext& clone) const override {
    FieldCodec<V>::Copy(static_cast<T*>(to)->*member_, static_cast<const T*>(from)->*member_, clone);
  }
  FieldValueKind ValueKind() const override {
    if constexpr (std::is_same_v<V, float>) return FieldValueKind::Float;
    if constexpr (std::is_same_v<V, bool>) return FieldValueKind::Bool;
    if constexpr (std::is_same_v<V, Vec3>) return FieldValueKind::Vec3;
    if constexpr (std::is_same_v<V, Color>) return FieldValueKind::Color;
    return FieldValueKind::Other;
  }
  void* ValueAddress(void* object) const override {
    if (ValueKind() == FieldValueKind::Other) return nullptr;
    return &(static_cast<T*>(object)->*member_);
  }
  AssetPlaces Assets(const void* object) const override {
    const V& value = static_cast<const T*>(object)->*member_;
    if constexpr (IsAssetPointer<V>::value) {
      return {KeyOf<typename V::element_type>(), value ? 0 : 1};
    } else if constexpr (IsAssetList<V>::value) {
      int empty = value.empty() ? 1 : 0;
      for (const auto& item : value) empty += item ? 0 : 1;
      return {KeyOf<typename V::value_type::element_type>(), empty};
    } else {
      return {};
    }
  }

 private:
  V T::*member_;
};

template <class T>
void FillSteps(LifecycleSteps& steps) {
  auto self = [](Component* c) -> T& { return *static_cast<T*>(c); };
  (void)self;
  if constexpr (requires(T & t) { t.OnCreate(); }) steps.create = [](Component* c) { static_cast<T*>(c)->OnCreate(); };
  if constexpr (requires(T & t) { t.OnEnable(); }) steps.enable = [](Component* c) { static_cast<T*>(c)->OnEnable(); };
  if constexpr (requires(T & t) { t.OnDisable(); }) {
    steps.disable = [](Component* c) { static_cast<T*>(c)->OnDisable(); };
  }
  if constexpr (requires(T & t) { t.OnBegin(); }) {
    if constexpr (std::is_same_v<decltype(std::declval<T&>().OnBegin()), Routine>) {
      steps.begin = [](Component* c) { StartRoutineFromMessage(c, Name("OnBegin"), static_cast<T*>(c)->OnBegin()); };
    } else {
      steps.begin = [](Component* c) { static_cast<T*>(c)->OnBegin(); };
    }
  }
  if constexpr (requires(T & t) { t.OnFrame(); }) steps.frame = [](Component* c) { static_cast<T*>(c)->OnFrame(); };
  if constexpr (requires(T & t) { t.OnFixedStep(); }) {
    steps.fixedStep = [](Component* c) { static_cast<T*>(c)->OnFixedStep(); };
  }
  if constexpr (requires(T & t) { t.OnLateFrame(); }) {
    steps.lateFrame = [](Component* c) { static_cast<T*>(c)->OnLateFrame(); };
  }
  if constexpr (requires(T & t) { t.OnDestroy(); }) {
    steps.destroy = [](Component* c) { static_cast<T*>(c)->OnDestroy(); };
  }
  if constexpr (requires(T & t) { t.OnAppPause(true); }) {
    steps.appPause = [](Component* c, bool paused) { static_cast<T*>(c)->OnAppPause(paused); };
  }
  if constexpr (requires(T & t) { t.OnAppFocus(true); }) {
    steps.appFocus = [](Component* c, bool focused) { static_cast<T*>(c)->OnAppFocus(focused); };
  }
  if constexpr (requires(T & t) { t.OnAppQuit(); }) {
    steps.appQuit = [](Component* c) { static_cast<T*>(c)->OnAppQuit(); };
  }
  if constexpr (requires(T & t) { t.OnSceneLoaded(); }) {
    steps.sceneLoaded = [](Component* c) { static_cast<T*>(c)->OnSceneLoaded(); };
  }
  if constexpr (requires(T & t, const Contact& contact) { t.OnContactEnter(contact); }) {
    steps.contactEnter = [](Component* c, const Contact& contact) { static_cast<T*>(c)->OnContactEnter(contact); };
  }
  if constexpr (requires(T & t, const Contact& contact) { t.OnContactStay(contact); }) {
    steps.contactStay = [](Component* c, const Contact& contact) { static_cast<T*>(c)->OnContactStay(contact); };
  }
  if constexpr (requires(T & t, const Contact& contact) { t.OnContactExit(contact); }) {
    steps.contactExit = [](Component* c, const Contact& contact) { static_cast<T*>(c)->OnContactExit(contact); };
  }
  if constexpr (requires(T & t, Collider & other) { t.OnTriggerEnter(other); }) {
    steps.triggerEnter = [](Component* c, Collider& other) { static_cast<T*>(c)->OnTriggerEnter(other); };
  }
  if constexpr (requires(T & t, Collider & other) { t.OnTriggerStay(other); }) {
    steps.triggerStay = [](Component* c, Collider& other) { static_cast<T*>(c)->OnTriggerStay(other); };
  }
  if constexpr (requires(T & t, Collider & other) { t.OnTriggerExit(other); }) {
    steps.triggerExit = [](Component* c, Collider& other) { static_cast<T*>(c)->OnTriggerExit(other); };
  }
}

}  // namespace detail

template <class T>
TypeInfo<T>::TypeInfo(std::string_view name, const TypeInfoBase* base) : TypeInfoBase(name, base) {}

template <class T>
template <class V>
TypeInfo<T>& TypeInfo<T>::Field(std::string_view name, V T::*member) {
  AddField(std::make_unique<detail::MemberField<T, V>>(name, member));
  return *this;
}

template <class T>
template <class R>
TypeInfo<T>& TypeInfo<T>::Handler(std::string_view message, R (T::*method)()) {
  using Method = R (T::*)();
  HandlerInfo handler;
  handler.message = Name(message);
  handler.startsRoutine = std::is_same_v<R, Routine>;
  detail::StoreMethod<T>(handler, method);
  // A handler without a parameter accepts a message with one.
  handler.invoke = [](Component* receiver, const HandlerInfo& info, const Arg&) {
    T* self = static_cast<T*>(receiver);
    auto call = detail::LoadMethod<T, Method>(info);
    if constexpr (std::is_same_v<R, Routine>) {
      detail::StartRoutineFromMessage(receiver, info.message, (self->*call)());
    } else {
      (self->*call)();
    }
  };
  AddHandler(handler);
  return *this;
}

template <class T>
template <class R, class P>
TypeInfo<T>& TypeInfo<T>::Handler(std::string_view message, R (T::*method)(P)) {
  using Method = R (T::*)(P);
  HandlerInfo handler;
  handler.message = Name(message);
  handler.startsRoutine = std::is_same_v<R, Routine>;
  detail::StoreMethod<T>(handler, method);
  handler.invoke = [](Component* receiver, const HandlerInfo& info, const Arg& arg) {
    detail::Param<P> value{};
    if (!detail::ConvertArg(arg, value)) {
      detail::ReportArgMismatch(receiver, info, arg);
      return;
    }
    T* self = static_cast<T*>(receiver);
    auto call = detail::LoadMethod<T, Method>(info);
    if constexpr (std::is_same_v<R, Routine>) {
      detail::StartRoutineFromMessage(receiver, info.message, (self->*call)(value));
    } else {
      (self->*call)(value);
    }
  };
  AddHandler(handler);
  return *this;
}

/// The description of T, built on first use: its base's description, then T::Describe if T has its own.
template <class T>
const TypeInfoBase& TypeOf() {
  static const TypeInfoBase& info = []() -> const TypeInfoBase& {
    using Base = typename T::DescribedBase;
    const TypeInfoBase* base = nullptr;
    if constexpr (!std::is_void_v<Base> && !std::is_same_v<Base, T>) base = &TypeOf<Base>();
    auto* built = new TypeInfo<T>(T::kTypeName, base);  // lives for the whole process, like the type itself
    if constexpr (std::is_base_of_v<Component, T>) {
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        built->factory_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
      }
      detail::FillSteps<T>(built->steps_);
    }
    if constexpr (detail::HasOwnDescribe<T>) T::Describe(*built);
    built->Seal();
    return *built;
  }();
  return info;
}

// ---- codecs that need the type system ----

template <class C>
requires std::is_base_of_v<Component, C>
bool FieldCodec<Ref<C>>::ParseText(std::string_view text, Ref<C>& out, LoadContext& context) {
  if (text.empty()) return out = nullptr, true;
  std::string path(text);
  context.ResolveNode(text, [&out, &context, path](Node* node) {
    Component* found = FindComponentForField(node, &TypeOf<C>());
    if (!found) {
      ReportMissingComponent(context, path, C::kTypeName);
      return;
    }
    out = static_cast<C*>(found);
  });
  return true;
}

template <DescribedRecord R>
bool FieldCodec<R>::ParseText(std::string_view, R&, LoadContext& context) {
  context.Error("a record is written as an element, not an attribute");
  return false;
}

bool ParseDescribedElement(const TypeInfoBase& type, void* object, const XmlElement& element, LoadContext& context);

template <DescribedRecord R>
bool FieldCodec<R>::ParseElement(const XmlElement& element, R& out, LoadContext& context) {
  return ParseDescribedElement(TypeOf<R>(), &out, element, context);
}

template <DescribedRecord R>
void FieldCodec<R>::Copy(R& to, const R& from, const CloneContext& clone) {
  TypeOf<R>().CopyFields(&to, &from, clone);
}

}  // namespace engine
