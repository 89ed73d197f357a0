#include "NodeStore.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

#include "Node.h"
#include "Registry.h"

namespace quartz {

namespace {

// A power of two: 584 nodes of 28 bytes on a 32-bit platform. A document of
// a few objects takes one block; a walk of a million nodes, some 1,700.
constexpr std::size_t kBlockBytes = 16384;

}  // namespace

struct NodeStore::Block {
  static constexpr std::size_t kCapacity = (kBlockBytes - alignof(Node) - sizeof(std::size_t) - sizeof(Document *)) / sizeof(Node);

  // Nodes made so far, in the first slots. Written only by the document's
  // thread; a lookup on another thread reads a count no larger than the
  // nodes it may see whole.
  std::atomic<std::size_t> count{0};
  Document *document = nullptr;
  alignas(Node) unsigned char slots[kCapacity * sizeof(Node)];

  Node *at(std::size_t index) { return reinterpret_cast<Node *>(slots) + index; }

  static Block *allocate(Document &document) {
    static_assert(sizeof(Block) <= kBlockBytes, "a block fits its aligned room");
    Block *block = new (::operator new(kBlockBytes, std::align_val_t(kBlockBytes))) Block;
    block->document = &document;
    return block;
  }
  static Block *of(const void *address) {
    return reinterpret_cast<Block *>(reinterpret_cast<std::uintptr_t>(address) & ~(std::uintptr_t{kBlockBytes} - 1));
  }
  static void free(Block *block) noexcept {
    const std::size_t count = block->count.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < count; ++i) block->at(i)->~Node();
    block->~Block();
    ::operator delete(block, std::align_val_t(kBlockBytes));
  }
};

Node *NodeStore::make(Document &document, QPDFObjectHandle object) {
  if (blocks_.empty() || blocks_.back()->count.load(std::memory_order_relaxed) == Block::kCapacity) {
    blocks_.reserve(blocks_.size() + 1);
    Block *block = Block::allocate(document);
    try {
      Registry::instance().add(block, Kind::Object, block);
    } catch (...) {
      Block::free(block);
      throw;
    }
    blocks_.push_back(block);
  }
  Block &block = *blocks_.back();
  const std::size_t index = block.count.load(std::memory_order_relaxed);
  Node *node = new (block.at(index)) Node(document, std::move(object));
  block.count.store(index + 1, std::memory_order_release);
  ++size_;
  return node;
}

std::atomic<NodeStore::Block *> NodeStore::recent_{nullptr};

void NodeStore::clear() noexcept {
  Registry &registry = Registry::instance();
  // Out of the registry first, so that no handle finds a node being destroyed.
  for (Block *block : blocks_) {
    Block *recent = block;
    recent_.compare_exchange_strong(recent, nullptr);
    registry.remove(block);
  }
  for (Block *block : blocks_) Block::free(block);
  blocks_.clear();
  size_ = 0;
}

Node *NodeStore::nodeWithObjectHandle(const void *handle) {
  const auto word = reinterpret_cast<std::uintptr_t>(handle);
  Block *const base = Block::of(handle);
  Block *block = recent_.load(std::memory_order_acquire);
  if (!block || block != base) {
    block = static_cast<Block *>(Registry::instance().find(base, Kind::Object));
    if (!block) return nullptr;
    recent_.store(block, std::memory_order_release);
  }
  const auto first = reinterpret_cast<std::uintptr_t>(block->slots);
  if (word < first) return nullptr;
  const std::size_t index = (word - first) / sizeof(Node);
  if (index >= block->count.load(std::memory_order_acquire)) return nullptr;
  Node *node = block->at(index);
  return reinterpret_cast<const void *>(node->objectHandle()) == handle ? node : nullptr;
}

Document &NodeStore::documentOf(const Node *node) { return *Block::of(node)->document; }

}  // namespace quartz
