#include "data/config_bd.h"

#include "common/caminhos.h"
#include "common/codec.h"

#include <QFile>
#include <QRegularExpression>

namespace {

void leiaPorta(const QString& texto, int& porta) {
    bool ok = false;
    const int p = texto.toInt(&ok);
    if (ok && p > 0) porta = p;
}

void aplique(ConfigBancoDados& config, const QString& campo, const QString& valor, bool temHostEPasta) {
    if (campo == QLatin1String("PORTA")) {
        leiaPorta(valor, config.Porta);
    } else if (campo == QLatin1String("USUARIO")) {
        config.Usuario = valor.left(20);
    } else if (campo == QLatin1String("SENHA")) {
        config.Senha = valor.left(20);
    } else if (temHostEPasta && campo == QLatin1String("MAQUINA")) {
        config.Maquina = valor.left(30);
    } else if (temHostEPasta && campo == QLatin1String("PATH")) {
        config.Path = valor;
    }
}

}  // namespace

bool CarregueBDConfig(const QString& arquivo, EstadoMain& estado) {
    estado.BancoLocal = ConfigBancoDados();
    estado.BancoServer = ConfigBancoDados();
    estado.BancoComm = ConfigBancoDados();
    estado.BancoLocal.Maquina = QStringLiteral("LOCALHOST");
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QString texto = Codec::deWin1252(f.readAll());
    static const QRegularExpression fimLinha(QStringLiteral("[\r\n]+"));
    for (const QString& linha : texto.split(fimLinha, Qt::SkipEmptyParts)) {
        const qsizetype igual = linha.indexOf('=');
        if (igual <= 0) continue;
        const QString chave = linha.left(igual).trimmed().toUpper();
        const QString valor = linha.mid(igual + 1).trimmed();
        if (valor.isEmpty()) continue;  // an empty setting keeps its default
        const qsizetype ponto = chave.indexOf('.');
        if (ponto <= 0) continue;
        const QString banco = chave.left(ponto);
        const QString campo = chave.mid(ponto + 1);
        if (banco == QLatin1String("LOCAL"))
            aplique(estado.BancoLocal, campo, valor, false);
        else if (banco == QLatin1String("SERVER"))
            aplique(estado.BancoServer, campo, valor, true);
        else if (banco == QLatin1String("COMM"))
            aplique(estado.BancoComm, campo, valor, true);
    }
    return true;
}

bool CarregueBDConfig(EstadoMain& estado) {
    return CarregueBDConfig(encontreArquivo(estado.PastaDados, QString::fromLatin1(ArquivoBDConfig)), estado);
}

void CarregueConfigBancosINI(const LeitorINI& leia, const std::function<QString(const QString&)>& decifre,
                             EstadoMain& estado) {
    struct Chaves { const char* maquina; const char* pasta; const char* usuario; const char* senha; const char* porta; };
    const auto carregue = [&](const char* secao, const Chaves& k, bool senhaCifrada, ConfigBancoDados& config) {
        const QString s = QString::fromLatin1(secao);
        const auto valor = [&](const char* chave) { return leia(s, QString::fromLatin1(chave)).trimmed(); };
        config = ConfigBancoDados();
        config.Maquina = valor(k.maquina).left(120);
        config.Path = valor(k.pasta);
        if (const QString v = valor(k.usuario); !v.isEmpty()) config.Usuario = v.left(30);
        if (QString v = valor(k.senha); !v.isEmpty()) {
            if (senhaCifrada && decifre) v = decifre(v);
            config.Senha = v.left(20);
        }
        leiaPorta(valor(k.porta), config.Porta);
    };
    carregue("Modulo Leitura das Bombas - Configuracoes",
             {"QEVO_FB_Maquina", "QEVO_FB_Diretorio", "QEVO_FB_UserName", "QEVO_FB_Senha", "QEVO_FB_PortaTCP"},
             true, estado.BancoAut);
    if (!estado.BancoAut.Path.isEmpty()) estado.AutDiretorio = estado.BancoAut.Path;
    carregue("Modulo Troca de Oleo - Configuracoes",
             {"Maquina de instalacao do banco de dados", "Path de instalacao do banco de dados na maquina acima",
              "Nome do usuario no banco de dados", "Senha de acesso ao banco de dados",
              "Porta de comunicacao no banco de dados"},
             false, estado.BancoOleo);
}
