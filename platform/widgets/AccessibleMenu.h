#pragma once

class QAccessibleInterface;
class QMenu;

// What a screen reader sees of a menu whose entries show their keys: the toolkit's own menu,
// except that each entry gives its shortcut where a screen reader looks for an entry's key (the
// third part of its key binding, after its mnemonic), so that it says the key with the entry.
// The toolkit's entries give the shortcut as the binding's first part, which a screen reader
// takes for the mnemonic and leaves unsaid.
QAccessibleInterface *MenuWithKeysInterface(QMenu *Menu);
