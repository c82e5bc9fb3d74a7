#pragma once

#include "Platform/Location/LocationSource.h"

// A location source that answers only when the test says so.
class LocationSourceFake final : public LocationSource
{
    Q_OBJECT

public:
    using LocationSource::LocationSource;

    Authorization authorization() const override { return m_authorization; }
    void requestLocation() override { ++m_requests; }

    void setAuthorization(Authorization authorization) { m_authorization = authorization; }
    int requests() const { return m_requests; }

private:
    Authorization m_authorization = Authorization::authorized;
    int m_requests = 0;
};
