#pragma once

#include <QByteArray>

#include <functional>

// The journal of partials, for the host layer's own use. Work in progress (a copy, an archive) is
// written under a hidden name of the partial form beside its target, and takes the target's name
// only once whole; a run that ends meanwhile leaves it behind. So while a partial exists, its path
// is noted in a journal of the running program: a small file kept locked for as long as the
// program has partials, and gone once it has none. Another program's journal that is no longer
// locked names exactly what an interrupted run left, and nothing has to search the disk for it.
namespace HostFs::Partials {

// Every partial's name starts so; nothing else is ever removed as one.
inline constexpr char kPrefix[] = ".orvo-partial-";

// A new name of the partial form.
QByteArray newName();
// Notes a partial before it is made, and forgets it once it has its final name or is gone.
void note(const QByteArray &path);
void forget(const QByteArray &path);
// Hands each partial that the journal of an ended run names to remove, then drops that journal.
// Journals of programs still running are left alone.
void sweep(const std::function<void(const QByteArray &path)> &remove);

} // namespace HostFs::Partials
