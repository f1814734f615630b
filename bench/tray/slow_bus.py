#!/usr/bin/python3
"""A session bus slowed down: listens on a Unix socket of its own and passes
each connection on to the real bus, holding every piece of the bus's answer
back for a fixed delay, so that each round trip a client waits for costs that
delay more.

  slow_bus.py <real bus socket path> <socket path to listen on> <delay ms>
"""
import asyncio
import sys


async def pipe(reader, writer, delay):
    try:
        while True:
            data = await reader.read(65536)
            if not data:
                break
            if delay:
                await asyncio.sleep(delay)
            writer.write(data)
            await writer.drain()
    except (ConnectionError, asyncio.CancelledError):
        pass
    finally:
        writer.close()


async def main(real, listen, delay):
    async def serve(client_reader, client_writer):
        bus_reader, bus_writer = await asyncio.open_unix_connection(real)
        await asyncio.gather(pipe(client_reader, bus_writer, 0),
                             pipe(bus_reader, client_writer, delay))

    server = await asyncio.start_unix_server(serve, path=listen)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1], sys.argv[2], int(sys.argv[3]) / 1000))
