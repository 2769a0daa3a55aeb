#pragma once
// The outside consultation service's settings, CONSCQCONFIG.INI in the consultation folder:
// [SERVIDOR] Host, Porta; [USUARIO] User, Pass (scrambled). The service needs the password in
// clear in every request, so it cannot be kept as a digest: the file is written readable by the
// till's user only.
//
// The settings page opens behind the station's master password (CONFIG.INI, kept scrambled),
// with three tries and then a pause, rather than behind a code written into the program.
#include <QString>

#include <cstdint>

struct ConfigConsultaExterna {
    QString host;
    int porta = 0;
    QString usuario, senha;
};

QString ArquivoConfigConsulta();
// False when the file does not exist (the unconfigured state).
bool CarregueConfigConsulta(ConfigConsultaExterna& config);
// The first failing check's field ("Config_Host", "Config_Port", "Config_Usuario",
// "Config_Senha") and its message; an empty field when all pass.
QString ValideConfigConsulta(const QString& host, const QString& porta, const QString& usuario, const QString& senha,
                             QString& mensagem);
bool SalveConfigConsulta(const ConfigConsultaExterna& config);

// The password panel of the settings page.
class AcessoConfigConsulta {
public:
    enum class Resultado { Aceita, Recusada, Esgotada };
    inline static constexpr int MaximoTentativas = 3;
    inline static constexpr qint64 PausaMs = 30000;  // after the tries run out
    // Checks the typed text; the messages shown as the panel shows them.
    Resultado confira(const QString& digitada);
    int tentativas() const { return tentativas_; }

private:
    int tentativas_ = 0;
    qint64 bloqueadoAte_ = 0;
};
