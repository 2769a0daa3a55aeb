#include "payment/tef/configuracao_tef.h"

#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/verificacao.h"
#include "payment/tef/tef_dedicada.h"

#include <QDir>

namespace {

bool chaveAtiva(const QString& valor) { return valor.startsWith('S'); }

int inteiro(const QString& valor, int padrao, int minimo, int maximo) {
    bool ok = false;
    const int n = valor.toInt(&ok);
    return ok && n >= minimo && n <= maximo ? n : padrao;
}

}  // namespace

ConfiguracaoTEF& configuracaoTEF() {
    static ConfiguracaoTEF c;
    return c;
}

QString PastaTEF() { return comBarra(caminho(frmMain().PastaDados, "TEF")); }
QString PastaSiTef() { return comBarra(caminho(frmMain().PastaPrograma, "SITEF")); }
QString PastaSiTefTemp() { return comBarra(caminho(frmMain().PastaPrograma, "SITEF/TEMP")); }

QString PastaConfiguradaTEF(const QString& valor, const QString& padraoRelativo) {
    QString v = valor.trimmed();
    v.replace('\\', '/');
    // A Windows drive ("C:/TEF_DIAL/REQ/") stands for the station's own folder.
    const bool unidade = v.size() >= 2 && v[0].isLetter() && v[1] == ':';
    if (unidade) {
        v = v.mid(2);
        while (v.startsWith('/')) v = v.mid(1);
    }
    if (v.isEmpty()) v = padraoRelativo;
    const QString completo = !unidade && QDir::isAbsolutePath(v) ? v : caminho(frmMain().PastaPrograma, v);
    return comBarra(encontreArquivo(completo));
}

GerenciadorTEF GerenciadorFixo(int comunicacao) {
    const char* nome = comunicacao == 2 ? "TEF_DIAL" : comunicacao == 3 ? "TEF_DISC" : "AUTTAR_TEFIP";
    const QString base = QString::fromLatin1(nome);
    return {true, PastaConfiguradaTEF({}, base + QStringLiteral("/REQ/")),
            PastaConfiguradaTEF({}, base + QStringLiteral("/RESP/"))};
}

void CarregueConfiguracoesTEF(const QStringList& config) {
    EstadoMain& e = frmMain();
    ConfiguracaoTEF& c = configuracaoTEF();
    const ConfiguracaoTEF padrao;
    c = padrao;
    e.TEFDedicadaAtiva = false;
    TfrmTEFDedicada_Main::LeiaConfiguracaoSITEF();
    const auto dedicada = [&config](const char* chave) {
        return LeiaINI(QString::fromLatin1(SecaoTEFDedicada), QString::fromLatin1(chave), config);
    };
    const auto discada = [&config](const char* chave) {
        return LeiaINI(QString::fromLatin1(SecaoTEFDiscada), QString::fromLatin1(chave), config);
    };
    if (!c.SitefIniLido) {
        e.TEFDedicadaAtiva = chaveAtiva(dedicada("SITEF_Ativo"));
        c.SITEF_EnderecoIP = dedicada("SITEF_IPServidor").toLower().left(100);
        c.SITEF_CodigoLoja = dedicada("SITEF_CodigoLoja").left(8);
        c.SemSegundaViaComprovante = chaveAtiva(dedicada(ChaveSegundaVia));
    }
    // The identifier always follows the terminal number.
    QString terminal = QString::number(e.NumeroPDV);
    if (e.NumeroPDV < 900) TfrmTEFDedicada_Main::ValideNumeroTerminal(terminal);
    else terminal = QStringLiteral("PV") + QString::number(e.NumeroPDV).rightJustified(6, '0');
    c.SITEF_NumeroTerminal = terminal;
    const QString senha = dedicada(ChaveSenhaAcessoTEF);
    QString decifrada;
    if (!senha.isEmpty() && DesembaralheTextoComControle(senha, 0, decifrada) && !decifrada.isEmpty())
        c.SenhaAcessoTEF = decifrada;

    c.TEFDiscadaAtiva = chaveAtiva(discada("Tef_Ativo"));
    c.Timeout = inteiro(discada("Tef_Timeout"), padrao.Timeout, 1, 600);
    c.CopiasComprovante = inteiro(discada("Tef_CopiasComprovante"), padrao.CopiasComprovante, 1, 9);
    const auto gerenciador = [&](const char* nome, const char* pastaPadrao) {
        const QString n = QString::fromLatin1(nome);
        // The folders as the file spells them.
        const auto chave = [&](const char* sufixo) { return LeiaINIOriginal(QString::fromLatin1(SecaoTEFDiscada), n + QString::fromLatin1(sufixo), config); };
        return GerenciadorTEF{chaveAtiva(chave("_ON").toUpper()),
                              PastaConfiguradaTEF(chave("_ReqDir"), QString::fromLatin1(pastaPadrao) + QStringLiteral("/REQ/")),
                              PastaConfiguradaTEF(chave("_RespDir"), QString::fromLatin1(pastaPadrao) + QStringLiteral("/RESP/"))};
    };
    c.Redecard = gerenciador("Tef_Redecard", "TEF_DIAL");
    c.VisaNet = gerenciador("Tef_VisaNet", "TEF_DIAL");
    c.TecBan = gerenciador("Tef_TecBan", "TEF_DISC");
    c.GerenciadorSimulado = discada("Tef_Gerenciador") == QLatin1String("SIMULADOR");
}
