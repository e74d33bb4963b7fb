#pragma once
// Bytes this process has read from files so far (Linux /proc/self/io "rchar"), used to
// show how much of a file a load has read; -1 when the system does not say.
long long ProcessBytesRead();
