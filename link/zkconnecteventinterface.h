// The sink a byte connection tells about arriving bytes and about losing its link.
#pragma once

class ZkConnectEventInterface
{
public:
    // Bytes are waiting to be read with readAll.
    virtual void readyReadEvent() = 0;
    // The device side vanished and the connection closed itself; told once.
    virtual void linkLostEvent() {}

protected:
    ~ZkConnectEventInterface() = default;
};
