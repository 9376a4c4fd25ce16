// A fake sysfs for the rotating-disk rule: disks and partitions as the
// kernel links them (Linux only).
#pragma once

#include <sys/sysmacros.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "core_test_files.h"

namespace kelvash::testing {

class FakeSysfs {
public:
    FakeSysfs()
    {
        Disk("devices/pci0/block/sda", 8, 0, "1\n");
        Partition("devices/pci0/block/sda/sda1", 8, 1);
        Disk("devices/pci0/nvme/block/nvme0n1", 259, 0, "0\n");
        Partition("devices/pci0/nvme/block/nvme0n1/nvme0n1p2", 259, 2);
        Disk("devices/virtual/block/dm-0", 253, 0, "1\n");
        Disk("devices/virtual/block/loop0", 7, 0, "");  // an attribute that reads nothing
    }
    const std::string& Root() const { return t_.Root(); }
    // Marks the disk of a real device number as rotating or not.
    void Device(uint64_t device, const char* rotational)
    {
        Disk("devices/test/block/d" + std::to_string(device), major(device), minor(device), rotational);
    }

private:
    void Folders(const std::string& rel) { std::filesystem::create_directories(t_.Path(rel)); }
    void Link(unsigned maj, unsigned min, const std::string& rel)
    {
        Folders("dev/block");
        t_.Link("dev/block/" + std::to_string(maj) + ":" + std::to_string(min), "../../" + rel);
    }
    void Disk(const std::string& rel, unsigned maj, unsigned min, const std::string& rotational)
    {
        Folders(rel + "/queue");
        t_.Write(rel + "/queue/rotational", rotational);
        Link(maj, min, rel);
    }
    void Partition(const std::string& rel, unsigned maj, unsigned min)
    {
        Folders(rel);
        t_.Write(rel + "/partition", "1\n");
        Link(maj, min, rel);
    }
    TempTree t_;
};

}  // namespace kelvash::testing
