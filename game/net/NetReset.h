#pragma once
// A runtime reset (a fresh start of the app, each test) begins a new run for the server link
// too: the link closes, caches are dropped, the log switches are on again.
namespace DADav {

class NetReset {
 public:
  // Subscribes the reset once; every entry point of the link calls it.
  static void Hook();
  // What the reset does.
  static void ResetAll();
};

}  // namespace DADav
