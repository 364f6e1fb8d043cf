/*
 * Turns scene and prefab XML into trees of objects in a World, either at once or through a queue
 * that moves on one step a frame. A Build walks the elements, creates objects and components, and
 * records references by path to resolve once their file is built. Its top-level objects wait under
 * an inactive holder; Finish moves them out, and for a load or an instance the surrounding
 * activation batch then runs their creation steps. Errors are collected and the build carries on
 * past them, so a scene with errors still appears, less the parts that failed.
 */
#include "engine/scene/scene_loader.h"

#include "engine/assets/asset.h"
#include "engine/base/log.h"
#include "engine/scene/field_codec.h"
#include "engine/scene/prefab.h"
#include "engine/scene/type_info.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {
// Text of blanks alone must return early: `first` is then npos, and substr would throw on it. "
// /UI\n" gives "/UI".
std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
}  // namespace

// ---- one build: a scene file, a prefab instance or a check ----

namespace {

// The objects of one file, for the paths that start at its top ("/UI/Camera") or at an id ("#ui"). A prefab
// instance has a scope of its own: its paths name its own objects.
struct FileScope {
  const XmlDocument* document = nullptr;
  // Names may repeat; Walk takes the first match, so file order decides.
  std::vector<std::pair<std::string, Node*>> tops;  // by the name they had when the file built them
  // Holds one object for each id; when an id is repeated, the first object keeps it and the repeat
  // is an error.
  std::unordered_map<std::string, Node*> ids;
};

// ApplyComponent reads these itself, so it names them to ParseFields apart from the component's
// own fields.
constexpr std::array<std::string_view, 3> kComponentAttributes{"enabled", "index", "add"};

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) {
    if (!joined.empty()) joined += '\n';
    joined += line;
  }
  return joined;
}

}  // namespace

// One build, used once: BuildFile or BuildPrefab, then Finish, then TakeErrors. The current scope,
// object and element are shared state that errors and new references read, so whatever moves into
// another file must put them back. Documents must outlive the build, because recorded elements are
// still read in Finish.
class SceneLoader::Build final : public SceneLoadContext {
 public:
  /// Top-level objects go under `parent`.
  Build(World& world, std::string sceneName, Node* parent)
      : world_(world), sceneName_(std::move(sceneName)), parent_(parent) {}

  /// Every <node> of a <scene> file, or the one <node> of a <prefab> file.
  void BuildFile(const XmlDocument& document) {
    const XmlElement root = document.Root();
    if (root.Tag() == "prefab") {
      int nodes = 0;
      root.ForEachChild([&](const XmlElement& child) { nodes += child.Tag() == "node"; });
      if (nodes != 1) {
        // BuildPrefab enters the document itself; it is entered early here only so that the error
        // can name the file.
        Enter(document);
        Error(root, fmt::format("a prefab holds exactly one <node>, not {}", nodes));
      }
      // With several nodes the error stands and one of them is still built; with none, nothing is.
      if (nodes >= 1) BuildPrefab(document, root.Child("node"));
      return;
    }
    Enter(document);
    if (root.Tag() != "scene") {
      Error(root, fmt::format("a scene file holds <scene>, not <{}>", root.Tag()));
      return;
    }
    root.ForEachChild([&](const XmlElement& child) {
      if (child.Tag() != "node") {
        Error(child, fmt::format("a scene holds <node> elements, not <{}>", child.Tag()));
      } else if (child.Attribute("path")) {
        Error(child, "a node with a path changes an object of a prefab instance; here there is none");
      } else {
        BuildNode(child, parent_, true);
      }
    });
  }

  /// The root of a prefab, built in a scope of its own; its references are resolved before the instance's
  /// overrides are read, so that those overrides replace what the prefab set.
  Node* BuildPrefab(const XmlDocument& document, const XmlElement& rootNode, Node* parent = nullptr) {
    // Falling back to the build's own parent makes NewNode treat the root as a top-level object.
    if (!parent) parent = parent_;
    const Saved saved = Save();
    Enter(document);
    // Files now being built, outermost first. InstantiatePrefab refuses a path found here, which
    // is what stops a prefab that leads back to itself from recursing forever.
    prefabStack_.push_back(document.FileName());
    // References recorded earlier belong to the enclosing files and must wait. If those have left
    // 3 and this prefab adds 2, Resolve(3) handles entries 3 and 4 and cuts the list back to 3.
    const size_t firstPending = pending_.size();
    Node* root = BuildNode(rootNode, parent, true);
    Resolve(firstPending);
    prefabStack_.pop_back();
    Restore(saved);
    return root;
  }

  /// Resolves what is left, then moves the top-level objects, in file order, from the inactive holder they were
  /// built under to their parent: the caller's batch runs their creation steps in that order when it closes.
  void Finish() {
    // References come first, so that creation steps find them already filled in. The objects then
    // move with their local pose as the file wrote it. The holder goes last, since destroying it
    // earlier would take the objects with it.
    Resolve(0);
    for (Node* top : tops_) top->SetParent(parent_, false);
    if (holder_) world_.DestroyNow(holder_);
    holder_ = nullptr;
  }

  // Empties the list, so call it last: Finish can still add errors.
  std::vector<std::string> TakeErrors() { return std::move(errors_); }

  // ---- LoadContext ----
  void Error(std::string_view message) override { Error(place_, message); }
  // The file name comes from the current scope, not from `where`, so the scope must be that of the
  // element's document. Resolve switches scope before it reports for this reason.
  void Error(const XmlElement& where, std::string_view message) override {
    const std::string file = scope_ && scope_->document ? scope_->document->FileName() : std::string("?");
    if (where) {
      errors_.push_back(fmt::format("{}:{}: {}", file, where.Line(), message));
    } else {
      errors_.push_back(fmt::format("{}: {}", file, message));
    }
  }
  // Stores the scope, object and element of this moment, as the build will have moved on by the
  // time the path is looked up. The callback runs only if an object is found; otherwise Resolve
  // records an error.
  void ResolveNode(std::string_view path, std::function<void(Node*)> resolve) override {
    pending_.push_back({scope_, node_, place_, std::string(path), std::move(resolve)});
  }
  std::shared_ptr<Asset> LoadAsset(std::string_view path, TypeKey type) override {
    auto loaded = world_.Assets().TryLoad(path, type);
    if (!loaded) {
      Error(fmt::format("missing asset: {}", loaded.Error()));
      return nullptr;
    }
    return loaded.Value();
  }
  void CheckHandler(std::string_view path, std::string_view message) override {
    // A blank path has to be refused here: Walk would take no step and return the starting object,
    // so the check would run against the wrong target.
    if (TrimBlanks(path).empty()) {
      Error(fmt::format("the call of '{}' names no object", message));
      return;
    }
    // The lambda owns copies of the path and the message because it runs later, in Resolve. One
    // component with a handler is enough.
    ResolveNode(path, [this, path = std::string(path), message = Name(message)](Node* target) {
      for (const auto& component : target->Components()) {
        if (component->Type().FindHandler(message)) return;
      }
      Error(fmt::format("no component of the object at '{}' handles '{}'", path, message.Text()));
    });
  }
  World& GetWorld() override { return world_; }
  int ErrorCount() const override { return static_cast<int>(errors_.size()); }
  // Returns the former element so that the caller can put it back.
  XmlElement SetPlace(const XmlElement& element) override { return std::exchange(place_, element); }

 private:
  // A reference waiting for its target. The raw scope pointer stays valid because scopes_ owns
  // each scope through its own allocation and drops none during the build.
  struct Pending {
    FileScope* scope;
    Node* from;
    XmlElement place;
    std::string path;
    std::function<void(Node*)> resolve;
  };
  // What a nested prefab or a Resolve replaces for a while; restoring it makes later errors and
  // paths belong to the outer file again.
  struct Saved {
    FileScope* scope;
    Node* node;
    XmlElement place;
  };

  Saved Save() const { return {scope_, node_, place_}; }
  void Restore(const Saved& saved) {
    scope_ = saved.scope;
    node_ = saved.node;
    place_ = saved.place;
  }
  void Enter(const XmlDocument& document) {
    // Entering the current document again keeps its scope. Two copies of a prefab may share one
    // document and still get a scope each, as the outer scope is restored between them.
    if (scope_ && scope_->document == &document) return;
    scopes_.push_back(std::make_unique<FileScope>());
    scope_ = scopes_.back().get();
    scope_->document = &document;
  }

  // Builds one element in a fixed order: the prefab's content, then the element's attributes, then
  // its children. What the element says therefore replaces what the prefab set.
  Node* BuildNode(const XmlElement& element, Node* parent, bool topOfFile) {
    place_ = element;
    Node* node = nullptr;
    bool fromPrefab = false;
    if (auto prefabPath = element.Attribute("prefab")) {
      node = InstantiatePrefab(*prefabPath, element, parent);
      fromPrefab = node != nullptr;
    }
    // A prefab that failed leaves a plain object in its place, so the rest of the element is still
    // read. Its components are then added, as there are none to change.
    if (!node) node = NewNode(element.Attribute("name").value_or(""), parent);
    ApplyAttributes(*node, element, false);
    // Recorded after the attributes, since `name` may rename a prefab's root: a root "Lamp" with
    // name="Left" is found here as "/Left". It must precede the contents, whose `path` children
    // may walk up to the file's top.
    if (topOfFile) scope_->tops.emplace_back(node->GetName(), node);
    ApplyContents(*node, element, fromPrefab);
    return node;
  }

  Node* InstantiatePrefab(std::string_view path, const XmlElement& element, Node* parent) {
    if (std::find(prefabStack_.begin(), prefabStack_.end(), path) != prefabStack_.end()) {
      Error(element, fmt::format("the prefab '{}' contains itself", path));
      return nullptr;
    }
    auto loaded = world_.Assets().TryLoad(path, KeyOf<Prefab>());
    if (!loaded) {
      Error(element, fmt::format("missing prefab: {}", loaded.Error()));
      return nullptr;
    }
    auto prefab = std::static_pointer_cast<Prefab>(loaded.Value());
    held_.push_back(prefab);
    // Held for the whole build: its elements are read until the build finishes, and its other copies share it.
    auto document = prefab->Parsed();
    // Parsed() has logged the parser's own error; this one adds the place that names the prefab.
    if (!document) {
      Error(element, fmt::format("the prefab '{}' cannot be read again", path));
      return nullptr;
    }
    // The prefab itself may hold its parse only weakly, so this entry is what keeps the elements
    // readable until Finish.
    heldDocuments_.push_back(document);
    return BuildPrefab(*document, Prefab::RootNode(*document), parent);
  }

  Node* NewNode(std::string_view name, Node* parent) {
    // Equality with the build's parent marks a top-level object, also when both are null.
    const bool top = parent == parent_;
    if (top && !holder_) {
      // Top-level objects wait under an inactive holder until the whole tree is built and resolved, so that
      // nothing of it is activated early and out of file order.
      holder_ = world_.CreateNode("", nullptr);
      holder_->SetActive(false);
    }
    Node* node = world_.CreateNode(name, top ? holder_ : parent);
    SetSceneName(*node, sceneName_);
    // Creation order is file order, and Finish relies on it.
    if (top) tops_.push_back(node);
    return node;
  }

  // Applies only the attributes that are present, so an override leaves the prefab's other values
  // alone. A value that cannot be read is reported and changes nothing.
  void ApplyAttributes(Node& node, const XmlElement& element, bool isOverride) {
    place_ = element;
    element.ForEachAttribute([&](std::string_view name, std::string_view value) {
      Vec3 vector;
      if (name == "name") {
        node.SetName(value);
      } else if (name == "tag") {
        node.SetTag(Name(value));
      } else if (name == "layer") {
        int layer = 0;
        if (LayerTable::Parse(value, layer)) {
          node.SetLayer(layer);
        } else {
          Error(fmt::format("unknown layer '{}'", value));
        }
      } else if (name == "active") {
        if (value == "true" || value == "false") {
          // All of the build still hangs under the inactive holder, so this sets the object's own
          // flag without running any step.
          node.SetActive(value == "true");
        } else {
          Error(fmt::format("active is true or false, not '{}'", value));
        }
      } else if (name == "position" || name == "rotation") {
        // The three numbers are written through the address of x, which relies on Vec3 holding x,
        // y and z as adjacent floats.
        if (!ParseFloats(value, &vector.x, 3)) {
          Error(fmt::format("cannot read '{}' as a {}: three numbers", value, name));
        } else if (name == "position") {
          node.SetLocalPosition(vector);
        } else {
          node.SetLocalRotation(FromEuler(vector));
        }
      } else if (name == "scale") {
        // Three numbers are tried first, then a single one for all axes: "2" fails the first test
        // and gives the scale (2, 2, 2).
        if (ParseFloats(value, &vector.x, 3)) {
          node.SetLocalScale(vector);
        } else if (ParseNumber(value, vector.x)) {
          node.SetLocalScale(Vec3(vector.x));
        } else {
          Error(fmt::format("cannot read '{}' as a scale: one number or three", value));
        }
      } else if (name == "id") {
        // The id goes into the scope of the file being read. An override can thus give an object
        // inside a prefab instance an id that the outer file uses, without touching the prefab's
        // own ids.
        if (!scope_->ids.emplace(std::string(value), &node).second) {
          Error(fmt::format("the id '{}' is used twice in this file", value));
        }
      } else if (name == "prefab") {
        // BuildNode has already acted on this attribute; an override never passes through
        // BuildNode, so there it is an error.
        if (isOverride) Error("a node with a path changes an object and cannot name a prefab");
      } else if (name != "path") {
        // `path` is accepted silently because ApplyContents has used it to find the object.
        Error(fmt::format("a node has no attribute '{}'", name));
      }
    });
  }

  /// The child elements of a node element: new children, changes to existing ones (`path`), and components, which
  /// change the node's existing ones when it came from a prefab.
  void ApplyContents(Node& node, const XmlElement& element, bool changeExisting) {
    element.ForEachChild([&](const XmlElement& child) {
      if (child.Tag() != "node") {
        ApplyComponent(node, child, changeExisting);
      } else if (auto path = child.Attribute("path")) {
        // Walked at once, not recorded for later, so it finds only objects that exist by now:
        // those of the instance and those from earlier elements.
        Node* target = Walk(*scope_, &node, *path);
        if (!target) {
          Error(child, fmt::format("no object at '{}' to change", *path));
          return;
        }
        ApplyAttributes(*target, child, true);
        // Components inside a `path` element change existing ones by default, as the object was
        // already there.
        ApplyContents(*target, child, true);
      } else {
        // Not a top of the file: only elements directly under the file's root can be reached by a
        // path such as "/Name".
        BuildNode(child, &node, false);
      }
    });
  }

  // Adds a component or picks an existing one, then reads its fields. On a plain object it adds;
  // on an object of a prefab instance it changes, unless add="true".
  void ApplyComponent(Node& node, const XmlElement& element, bool changeExisting) {
    place_ = element;
    const TypeInfoBase* type = TypeRegistry::Find(element.Tag());
    if (!type) {
      Error(fmt::format("unknown component '{}'", element.Tag()));
      return;
    }
    bool add = !changeExisting;
    if (auto addText = element.Attribute("add")) {
      if (*addText == "true") {
        add = true;
      } else if (*addText != "false") {
        Error(fmt::format("add is true or false, not '{}'", *addText));
      }
    }
    int index = 0;
    if (auto indexText = element.Attribute("index")) {
      if (add) {
        // The error does not stop the build: the component is still added and the index ignored.
        Error("index chooses which component of a prefab instance to change; this adds one");
      } else if (!ParseNumber(*indexText, index) || index < 0) {
        Error(fmt::format("cannot read '{}' as an index", *indexText));
        return;
      }
    }

    Component* component = nullptr;
    if (add) {
      if (type->IsAbstract()) {
        Error(fmt::format("{} cannot be added: it is abstract", type->TypeName()));
        return;
      }
      component = node.Add(*type);
    } else {
      int seen = 0;
      for (const auto& existing : node.Components()) {
        // The count rises only on a type match, because && skips seen++ otherwise. With components
        // A, B, A and index 1, the first A counts 0, B is passed over and the second A is chosen.
        // Derived types count as matches too.
        if (existing->Type().IsA(*type) && seen++ == index) {
          component = existing.get();
          break;
        }
      }
    }
    if (!component) {
      Error(add ? fmt::format("cannot add {} to '{}'", type->TypeName(), node.GetName())
                : fmt::format("'{}' has no {} number {} to change (add=\"true\" adds one)", node.GetName(),
                              type->TypeName(), index));
      return;
    }
    if (auto enabled = element.Attribute("enabled")) {
      if (*enabled == "true" || *enabled == "false") {
        component->SetEnabled(*enabled == "true");
      } else {
        Error(fmt::format("enabled is true or false, not '{}'", *enabled));
      }
    }
    // Fields that name other objects call back into ResolveNode, which takes this object as the
    // start of relative paths.
    node_ = &node;
    // The component's own type is passed, not the one the tag names: a tag may name a base class
    // while the component found is derived and has more fields.
    ParseFields(component->Type(), component, element, *this, kComponentAttributes);
  }

  /// Resolves the references recorded from `first` on, each from the place that wrote it, and forgets them.
  void Resolve(size_t first) {
    const Saved saved = Save();
    for (size_t i = first; i < pending_.size(); ++i) {
      Pending& pending = pending_[i];
      // The context of the place that wrote the reference is put back first, so that errors,
      // including those from the callback, name its file and line.
      scope_ = pending.scope;
      node_ = pending.from;
      place_ = pending.place;
      if (Node* target = Lookup(*pending.scope, pending.from, pending.path)) {
        pending.resolve(target);
      } else {
        Error(fmt::format("no object at '{}'", pending.path));
      }
    }
    // Entries before `first` stay for the Resolve of the file that recorded them.
    pending_.resize(first);
    Restore(saved);
  }

  // Chooses the starting point by the first character. "#ui/Panel" looks up the id "ui" and walks
  // "Panel" from there, and "#ui" alone is that object itself; "/UI/Camera" starts at the file's
  // top; anything else starts at `from`.
  Node* Lookup(const FileScope& scope, Node* from, std::string_view path) const {
    path = TrimBlanks(path);
    if (path.starts_with('#')) {
      path.remove_prefix(1);
      const size_t slash = path.find('/');
      auto found = scope.ids.find(std::string(path.substr(0, slash)));
      if (found == scope.ids.end()) return nullptr;
      return slash == std::string_view::npos ? found->second : Walk(scope, found->second, path.substr(slash + 1));
    }
    if (path.starts_with('/')) return Walk(scope, nullptr, path.substr(1));
    return Walk(scope, from, path);
  }

  /// Follows names, `.` and `..` from a node, or from the top of the file when `at` is null: above the file's
  /// top-level objects is the file itself, whose children they are. Children are found whether active or not.
  Node* Walk(const FileScope& scope, Node* at, std::string_view path) const {
    // Tested by identity, as the real parent of a top-level object lies outside its file: the
    // holder, or the outer file's object above a prefab instance. Without this test ".." would
    // climb out of the scope.
    const auto isTop = [&scope](const Node* node) {
      return std::any_of(scope.tops.begin(), scope.tops.end(), [node](const auto& top) { return top.second == node; });
    };
    bool atFileTop = at == nullptr;
    size_t start = 0;
    while (true) {
      const size_t slash = path.find('/', start);
      const std::string_view step =
          path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
      if (step == "..") {
        if (atFileTop) return nullptr;
        if (isTop(at)) {
          atFileTop = true;
          at = nullptr;
        } else {
          at = at->Parent();
          if (!at) return nullptr;
        }
      } else if (!step.empty() && step != ".") {
        Node* next = nullptr;
        if (atFileTop) {
          for (const auto& [name, top] : scope.tops) {
            if (name == step) {
              next = top;
              break;
            }
          }
        } else {
          for (Node* child : at->Children()) {
            if (child->GetName() == step) {
              next = child;
              break;
            }
          }
        }
        if (!next) return nullptr;
        at = next;
        atFileTop = false;
      }
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    // Null also when the path ends at the file's top, as for "/" or for ".." from a top-level
    // object: the file is not an object.
    return at;
  }

  World& world_;
  std::string sceneName_;
  // Null puts the objects at the top level of the world.
  Node* parent_;
  FileScope* scope_ = nullptr;
  Node* node_ = nullptr;
  XmlElement place_;
  std::vector<std::unique_ptr<FileScope>> scopes_;
  std::vector<Pending> pending_;
  Node* holder_ = nullptr;
  // Includes only what NewNode placed under the holder; a prefab instance adds its root once.
  std::vector<Node*> tops_;  // the build's top-level objects, in file order
  std::vector<std::string> prefabStack_;
  std::vector<std::shared_ptr<Prefab>> held_;
  std::vector<std::shared_ptr<const XmlDocument>> heldDocuments_;
  std::vector<std::string> errors_;
};

// ---- the loader ----

struct SceneLoader::PendingLoad {
  enum class Stage { Parse, Prefabs, Build };
  // Shared with the caller of LoadScene, so it outlives this entry.
  std::shared_ptr<SceneLoad> state;
  std::string path;
  std::string sceneName;
  LoadMode mode = LoadMode::Single;
  Stage stage = Stage::Parse;
  std::optional<XmlDocument> document;
  std::vector<std::string> prefabs;  // named by the scene and, in turn, by those prefabs
  size_t nextPrefab = 0;
  std::vector<std::shared_ptr<Asset>> held;
  // The prefabs' parsed documents, read ahead for the build.
  std::vector<std::shared_ptr<const XmlDocument>> parsed;
};

namespace {

// Prefab files read per frame while a scene loads; a fixed count, so that a load takes the same frames every run.
constexpr size_t kPrefabsPerFrame = 8;
constexpr float kParsedProgress = 0.1f;
constexpr float kPrefabsReadProgress = 0.9f;

// Lists each prefab path once. Skipping known paths also ends cycles: a prefab that names itself
// adds nothing new.
void CollectPrefabs(const XmlElement& element, std::vector<std::string>& out) {
  if (auto prefab = element.Tag() == "node" ? element.Attribute("prefab") : std::nullopt) {
    if (std::find(out.begin(), out.end(), *prefab) == out.end()) out.emplace_back(*prefab);
  }
  element.ForEachChild([&](const XmlElement& child) { CollectPrefabs(child, out); });
}

// Advances the world's loads at the end of each frame, after drawing, so a load never lands mid-frame.
class LoadStepper final : public WorldSystem {
 public:
  explicit LoadStepper(SceneLoader& loader) : loader_(loader) {}
  void Present() override { loader_.Step(); }

 private:
  SceneLoader& loader_;
};

Result<XmlDocument> ReadDocument(World& world, const std::string& path) {
  auto text = world.Assets().ReadText(path);
  if (!text) return Result<XmlDocument>::Failure(text.Error());
  return XmlDocument::Parse(*text, path);
}

}  // namespace

SceneLoader::SceneLoader(World& world) : world_(world) {}
SceneLoader::~SceneLoader() = default;

SceneLoader& SceneLoader::Of(World& world) {
  if (!world.loader_) world.loader_ = std::make_unique<SceneLoader>(world);
  return *world.loader_;
}

void SceneLoader::SetSceneName(Node& node, const std::string& scene) { node.scene_ = scene; }

// "menu" becomes "scenes/menu.xml", while a name that ends in ".xml" is taken as a path already.
std::string SceneLoader::ScenePath(std::string_view name) {
  if (name.ends_with(".xml")) return std::string(name);
  return fmt::format("scenes/{}.xml", name);
}

std::string SceneLoader::SceneNameOf(std::string_view name) {
  if (name.starts_with("scenes/") && name.ends_with(".xml")) {
    // Cuts 7 characters for "scenes/" and 4 for ".xml": "scenes/menu.xml" has 15, which leaves the
    // 4 of "menu". Both spellings thus give one scene name, which UnloadScene compares. The prefix
    // and the suffix cannot overlap, so the length never goes below zero.
    return std::string(name.substr(7, name.size() - 7 - 4));
  }
  return std::string(name);
}

void SceneLoader::EnsureStepper() {
  if (stepperAdded_) return;
  world_.AddSystem(std::make_unique<LoadStepper>(*this));
  stepperAdded_ = true;
}

// Only queues the load: the file is first read in a later Step, so a missing file shows up in the
// returned state and not here.
std::shared_ptr<SceneLoad> SceneLoader::LoadScene(std::string_view name, LoadMode mode) {
  auto load = std::make_unique<PendingLoad>();
  load->state = std::make_shared<SceneLoad>();
  load->state->name_ = std::string(name);
  load->path = ScenePath(name);
  load->sceneName = SceneNameOf(name);
  load->mode = mode;
  auto state = load->state;
  loads_.push_back(std::move(load));
  EnsureStepper();
  return state;
}

// Advances only the oldest load, by one stage or one group of prefabs. A scene without prefabs
// takes two calls; one with 20 that name no others takes five: parse, 8, 8, 4, build.
void SceneLoader::Step() {
  if (loads_.empty()) return;
  PendingLoad& load = *loads_.front();
  switch (load.stage) {
    case PendingLoad::Stage::Parse: {
      auto document = ReadDocument(world_, load.path);
      if (!document) {
        // Finish destroys `load`, so nothing may touch it afterwards.
        Finish(load, {document.Error()});
        return;
      }
      load.document.emplace(std::move(document.Value()));
      CollectPrefabs(load.document->Root(), load.prefabs);
      load.stage = load.prefabs.empty() ? PendingLoad::Stage::Build : PendingLoad::Stage::Prefabs;
      load.state->progress_ = kParsedProgress;
      return;
    }
    case PendingLoad::Stage::Prefabs: {
      // Only warms the cache: a prefab that fails is reported by the build, at the line that names it.
      for (size_t read = 0; read < kPrefabsPerFrame && load.nextPrefab < load.prefabs.size(); ++read) {
        auto prefab = world_.Assets().TryLoad(load.prefabs[load.nextPrefab++], KeyOf<Prefab>());
        if (!prefab) continue;
        if (auto document = std::static_pointer_cast<Prefab>(prefab.Value())->Parsed()) {
          // The list can grow while it is being read, so the stage ends only once the index has
          // caught up with it.
          CollectPrefabs(Prefab::RootNode(*document), load.prefabs);
          load.parsed.push_back(std::move(document));
        }
        load.held.push_back(std::move(prefab.Value()));
      }
      // With 8 of 10 prefabs read this gives 0.1 + 0.8 * 0.8 = 0.74. The value can drop when
      // prefabs name further ones. The divisor is not zero, as this stage is entered only with a
      // filled list.
      load.state->progress_ = kParsedProgress + (kPrefabsReadProgress - kParsedProgress) *
                                                    static_cast<float>(load.nextPrefab) /
                                                    static_cast<float>(load.prefabs.size());
      if (load.nextPrefab == load.prefabs.size()) load.stage = PendingLoad::Stage::Build;
      return;
    }
    case PendingLoad::Stage::Build: {
      std::vector<std::string> errors = BuildScene(*load.document, load.sceneName, load.mode);
      Finish(load, std::move(errors));
      return;
    }
  }
}

void SceneLoader::Finish(PendingLoad& load, std::vector<std::string> errors) {
  // Read before pop_front destroys the load; the state is copied below for the same reason.
  const bool built = load.stage == PendingLoad::Stage::Build;
  for (const std::string& error : errors) Log::Error("{}", error);
  std::shared_ptr<SceneLoad> state = load.state;
  state->error_ = JoinLines(errors);
  state->progress_ = 1;
  // Set on failure as well, so a caller that waits for the end must look at the error to tell the
  // two apart.
  state->done_ = true;
  loads_.pop_front();
  // A file that could not be read has changed nothing in the world, so nothing is released or
  // announced.
  if (!built) return;
  // Comes after pop_front, so that the prefabs this load held no longer count as used.
  LetGoOfBuiltFrom();
  world_.NotifySceneLoaded();
}

// Does the whole load inside the call. An unreadable file fails before anything is unloaded; a
// failure from the build still leaves the new scene in place, with its errors joined in the
// status.
Status SceneLoader::LoadSceneNow(std::string_view name, LoadMode mode) {
  auto document = ReadDocument(world_, ScenePath(name));
  if (!document) {
    Log::Error("{}", document.Error());
    return Status::Failure(document.Error());
  }
  std::vector<std::string> errors = BuildScene(*document, SceneNameOf(name), mode);
  for (const std::string& error : errors) Log::Error("{}", error);
  LetGoOfBuiltFrom();
  world_.NotifySceneLoaded();
  if (!errors.empty()) return Status::Failure(JoinLines(errors));
  return {};
}

void SceneLoader::LetGoOfBuiltFrom() {
  recentParses_ = {};
  // Loads still pending hold what they have read ahead.
  world_.Assets().UnloadUnused();
}

void SceneLoader::KeepRecentParse(std::shared_ptr<const XmlDocument> document) {
  // Most recent first; the oldest falls off the end.
  auto kept = std::find(recentParses_.begin(), recentParses_.end(), document);
  if (kept == recentParses_.end()) kept = recentParses_.end() - 1;
  // With A, B, C held, keeping B gives B, A, C. A new D uses the last place: the rotation gives C,
  // A, B and D then overwrites C.
  std::rotate(recentParses_.begin(), kept, kept + 1);
  recentParses_.front() = std::move(document);
}

std::vector<std::string> SceneLoader::BuildScene(const XmlDocument& document, const std::string& sceneName,
                                                 LoadMode mode) {
  if (mode == LoadMode::Single) UnloadAllButPersistent();
  // Opened before the Build and so closed after it: the creation steps run once every object is in
  // place and the errors are taken. The old scene is unloaded before the batch opens.
  World::ActivationBatch batch(world_);
  Build build(world_, sceneName, nullptr);
  build.BuildFile(document);
  build.Finish();
  return build.TakeErrors();
}

namespace {

// Persistent objects below `node` move to the top level, keeping their world pose, before `node` goes.
void RescuePersistent(Node& node) {
  // Copied because SetParent changes the child list being walked.
  std::vector<Node*> children(node.Children().begin(), node.Children().end());
  for (Node* child : children) {
    if (child->Persistent()) {
      // No need to look below it: its descendants move along.
      child->SetParent(nullptr, true);
    } else {
      RescuePersistent(*child);
    }
  }
}

}  // namespace

void SceneLoader::UnloadAllButPersistent() {
  // Weak references to a copy of the list, as rescuing adds roots, destroying removes them, and a
  // destruction step may destroy another root first. Rescued objects are not in the copy, so the
  // second loop never meets them.
  std::vector<Ref<Node>> roots(world_.Roots().begin(), world_.Roots().end());
  for (const Ref<Node>& root : roots) {
    if (root && !root->Persistent()) RescuePersistent(*root);
  }
  // At once: the old scene's destruction steps run before the new scene's creation steps.
  for (const Ref<Node>& root : roots) {
    if (root && !root->Persistent()) world_.DestroyNow(root.Get());
  }
}

void SceneLoader::UnloadScene(std::string_view name) {
  const std::string scene = SceneNameOf(name);
  std::vector<Ref<Node>> tops;
  // The objects of the scene whose parent is not of it: each takes its descendants along.
  const auto collect = [&](auto& self, Node& node) -> void {
    // A persistent object shields its whole subtree, whatever scene it came from.
    if (node.Persistent()) return;
    if (node.SceneName() == scene && (!node.Parent() || node.Parent()->SceneName() != scene)) {
      tops.emplace_back(&node);
      return;
    }
    // Objects of other scenes are searched too, since one of this scene may have been moved under
    // them. Nothing is destroyed during the walk, so the child lists hold still.
    for (Node* child : node.Children()) self(self, *child);
  };
  for (Node* root : world_.Roots()) collect(collect, *root);
  for (const Ref<Node>& top : tops) {
    if (!top) continue;
    RescuePersistent(*top);
    // Unlike the immediate destruction of a single load, this leaves the objects alive until the
    // end of the frame.
    world_.Destroy(top.Get());
  }
}

std::vector<std::string> SceneLoader::CheckFile(std::string_view contentPath,
                                                const std::function<void(const Node& built)>& inspect) {
  auto document = ReadDocument(world_, std::string(contentPath));
  if (!document) return {document.Error()};
  // Built under an inactive holder, nothing of it runs a step or is found by a look-up, and it all goes at once.
  Node* holder = world_.CreateNode("", nullptr);
  holder->SetActive(false);
  std::vector<std::string> errors;
  {
    Build build(world_, "", holder);
    build.BuildFile(*document);
    build.Finish();
    errors = build.TakeErrors();
  }
  // Gets the holder, whose children are the file's top-level objects. They are destroyed right
  // after, so the callback must keep no pointers to them.
  if (inspect) inspect(*holder);
  world_.DestroyNow(holder);
  return errors;
}

Node* SceneLoader::Instantiate(const Prefab& prefab, Node* parent) {
  const auto document = prefab.Parsed();
  if (!document) return nullptr;
  // Weak, because the creation steps that run as the batch closes may destroy the new object; the
  // caller then gets null.
  Ref<Node> root;
  std::vector<std::string> errors;
  {
    World::ActivationBatch batch(world_);
    // The instance takes its parent's scene name, or an empty one without a parent.
    Build build(world_, parent ? parent->SceneName() : std::string(), parent);
    root = build.BuildPrefab(*document, Prefab::RootNode(*document), parent);
    build.Finish();
    errors = build.TakeErrors();
  }
  // Errors are only logged: the instance is returned even when parts of it failed.
  for (const std::string& error : errors) Log::Error("{}", error);
  KeepRecentParse(document);
  return root.Get();
}

}  // namespace engine
