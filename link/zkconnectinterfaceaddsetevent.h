// A byte connection that reports arriving bytes to an event sink.
#pragma once

#include "connectlowlevelinterface.h"

class ZkConnectEventInterface;

class ZkConnectInterfaceAddSetEvent : public ConnectLowLevelInterface
{
public:
    // Null means nobody is told.
    virtual void setEvent(ZkConnectEventInterface *event) = 0;
};
