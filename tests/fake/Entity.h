// Things a platform reference can name, and the references themselves.
#ifndef XQV_FAKE_ENTITY_H
#define XQV_FAKE_ENTITY_H

#include <string>

namespace fake {

enum class Kind {
  Document,
  Page,
  Object,
  Dictionary,
  Array,
  Stream,
  String,
  Provider,
  Context,
  ColorSpace,
  Port,
  Url,
  CFString,
  CFData
};

const char* kindName(Kind kind);
bool isCoreFoundation(Kind kind);

class Entity;

// The address of a Handle is the C reference handed out, so one entity can be
// reached under several references of different kinds (a PDF dictionary is
// both an object and a dictionary) while every reference keeps one kind.
struct Handle {
  Kind kind;
  Entity* entity;
};

// Every entity stays in memory until reset(), even once freed, so that a
// stale reference is recognised as freed instead of aliasing a newer object.
class Entity {
 public:
  explicit Entity(Kind kind) : self{kind, this} {}
  virtual ~Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  Kind kind() const { return self.kind; }
  std::string label() const;

  Handle self;
  int number = 0;
  int refs = 1;
  bool alive = true;
  // False for the model's own objects (built PDF objects), which no count tracks.
  bool counted = true;
  // References an owner inside the model holds (a document holds one of each
  // of its pages); the object counts as held by the code under test only above them.
  int ownerShare = 0;

  // Runs once, when the last reference goes.
  virtual void onFree() {}
};

}  // namespace fake

#endif
