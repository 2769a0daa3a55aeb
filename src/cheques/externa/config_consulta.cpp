#include "cheques/externa/config_consulta.h"

#include "cheques/externa/registros_consulta.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/senha_master.h"
#include "common/valores.h"
#include "common/verificacao.h"

#include <QFile>
#include <QThread>

namespace {

constexpr int LarguraSenhaServico = 23;

bool apagueArquivo(const QString& arquivo) {
    for (int i = 0; i < 21; ++i) {
        if (!QFile::exists(arquivo) || QFile::remove(arquivo)) return true;
        QThread::msleep(200);
    }
    return false;
}

}  // namespace

QString ArquivoConfigConsulta() { return caminho(PastaConsultas(), QStringLiteral("CONSCQCONFIG.INI")); }

bool CarregueConfigConsulta(ConfigConsultaExterna& c) {
    c = ConfigConsultaExterna();
    QStringList ini;
    if (!QFile::exists(ArquivoConfigConsulta()) || !CarregueINI(ArquivoConfigConsulta(), ini)) return false;
    c.host = LeiaINIOriginal(QStringLiteral("SERVIDOR"), QStringLiteral("Host"), ini).trimmed();
    c.porta = TextoToInteiro(LeiaINIOriginal(QStringLiteral("SERVIDOR"), QStringLiteral("Porta"), ini));
    c.usuario = LeiaINIOriginal(QStringLiteral("USUARIO"), QStringLiteral("User"), ini).trimmed();
    c.senha = DesembaralheTexto(LeiaINIOriginal(QStringLiteral("USUARIO"), QStringLiteral("Pass"), ini), LarguraSenhaServico);
    return true;
}

QString ValideConfigConsulta(const QString& host, const QString& porta, const QString& usuario, const QString& senha,
                             QString& mensagem) {
    if (host.trimmed().isEmpty()) {
        mensagem = QStringLiteral("Informe o \"host\" válido do servidor de consulta de cheques.");
        return QStringLiteral("Config_Host");
    }
    if (TextoToInteiro(porta.trimmed()) == 0) {
        mensagem = QStringLiteral("Informe a porta usada pelo servidor de consulta de cheques.");
        return QStringLiteral("Config_Port");
    }
    if (usuario.size() <= 1) {
        mensagem = QStringLiteral("Nome de usuário inválido.");
        return QStringLiteral("Config_Usuario");
    }
    if (senha.size() <= 1) {
        mensagem = QStringLiteral("Senha inválido.");
        return QStringLiteral("Config_Senha");
    }
    mensagem.clear();
    return {};
}

bool SalveConfigConsulta(const ConfigConsultaExterna& c) {
    const QString arquivo = ArquivoConfigConsulta();
    if (!apagueArquivo(arquivo)) return false;
    QStringList ini;
    NovoINI(arquivo, ini);
    GraveINI(QStringLiteral("SERVIDOR"), QStringLiteral("Host"), c.host, ini);
    GraveINI(QStringLiteral("SERVIDOR"), QStringLiteral("Porta"), QString::number(c.porta), ini);
    GraveINI(QStringLiteral("USUARIO"), QStringLiteral("User"), c.usuario, ini);
    GraveINI(QStringLiteral("USUARIO"), QStringLiteral("Pass"), EmbaralheTexto(c.senha, LarguraSenhaServico), ini);
    if (!SalveINI(ini)) return false;
    QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

AcessoConfigConsulta::Resultado AcessoConfigConsulta::confira(const QString& digitada) {
    const qint64 agora = relogio().milissegundos();
    const QString master = SenhaMaster();
    if (agora >= bloqueadoAte_ && !master.isEmpty() && digitada == master) {
        tentativas_ = 0;
        return Resultado::Aceita;
    }
    if (++tentativas_ < MaximoTentativas) {
        MostreMensagem(QStringLiteral("Senha inválida. Tente novamente!"));
        return Resultado::Recusada;
    }
    tentativas_ = 0;
    bloqueadoAte_ = agora + PausaMs;
    MostreMensagem(QStringLiteral("Número máximo de tentativas atingido!"));
    return Resultado::Esgotada;
}
