// What the engine knows of an indexing run: it can be told to stop, and
// releasing it waits for its thread. A run that was stopped deletes its
// temporary files when released; a finished one leaves them for the swap.
#pragma once

namespace tarvolin {

class TIndexingRun {
 public:
  virtual ~TIndexingRun() = default;
  virtual void Terminate() = 0;
};

// Indexing modes.
enum TIndexingMode : int { imFirstBuild = 0, imScheduled = 2, imFast = 3, imNormal = 4 };

}  // namespace tarvolin
