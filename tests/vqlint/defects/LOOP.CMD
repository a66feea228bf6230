RUN loop.cmd
RETURN
