/*
 * Joins the two key tables into one list and finds a key by code with a linear search.
 */
#include "boxkeys/box_key.h"

namespace vornax {

std::vector<const BoxKey*> AllBoxKeys() {
  std::vector<const BoxKey*> keys;
  for (const BoxKey& k : OneInputKeys()) keys.push_back(&k);
  for (const BoxKey& k : OtherKeys()) keys.push_back(&k);
  return keys;
}

const BoxKey* FindBoxKey(const std::string& code) {
  for (const BoxKey* k : AllBoxKeys())
    if (code == k->code) return k;
  return nullptr;
}

}  // namespace vornax
