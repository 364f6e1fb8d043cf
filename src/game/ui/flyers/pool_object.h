#pragma once

#include <cstdint>

namespace KVX::Pool {

template <class T>
class Pool;
template <class T>
class PoolCollection;

/// What a pooled instance answers to its pool: the pool it belongs to, whether it is taken, its number within the
/// pool, and the three notices of being made or adopted, taken and given back.
template <class T>
class IPoolObject {
 public:
  virtual ~IPoolObject() = default;

  virtual const Pool<T>& GetPool() const = 0;
  virtual void SetPool(const Pool<T>& value) = 0;
  virtual bool IsUsed() const = 0;
  virtual void SetIsUsed(bool value) = 0;
  virtual uint32_t InstanceID() const = 0;
  virtual void SetInstanceID(uint32_t value) = 0;
  virtual void OnInstantiation() = 0;
  virtual void OnRequested() = 0;
  virtual void OnFreed() = 0;
};

/// What an instance taken from a collection of pools keeps: the collection, and the id of its template's pool.
template <class T>
class IPoolCollectionObject {
 public:
  virtual ~IPoolCollectionObject() = default;

  virtual const PoolCollection<T>& GetPoolCollection() const = 0;
  virtual void SetPoolCollection(const PoolCollection<T>& value) = 0;
  virtual uint32_t OriginalID() const = 0;
  virtual void SetOriginalID(uint32_t value) = 0;
};

}  // namespace KVX::Pool
