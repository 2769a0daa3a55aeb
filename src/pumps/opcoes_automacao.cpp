#include "pumps/opcoes_automacao.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/opcoes_retaguarda.h"
#include "pumps/comandos_automacao.h"

namespace {

QString valorOpcao(const QStringList& linhas, const QString& chave) {
    for (const QString& l : linhas)
        if (l.startsWith(chave, Qt::CaseInsensitive)) return l.mid(chave.size()).trimmed();
    return {};
}

}  // namespace

void AplicaOpcoesSemParar(const QStringList& linhas, ConfigComandosAutomacao& c) {
    c.SemPararAtivo = valorOpcao(linhas, QStringLiteral("OP78_SemParar_Ativo=")).compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
    c.SemPararCodEstabelecimento = valorOpcao(linhas, QStringLiteral("OP78_SemParar_CodEstabelecimento=")).left(30);
    c.SemPararEnderecoWebService = valorOpcao(linhas, QStringLiteral("OP78_SemParar_EnderecoWebService=")).left(200);
    c.SemPararBicos = valorOpcao(linhas, QStringLiteral("OP78_SemParar_Bicos=")).left(200);
}

void CarregueOpcoesAutomacao() {
    ConfigComandosAutomacao& c = configComandosAutomacao();
    QStringList config;
    CarregueConfigINI(config);
    c.MultiplasAutomacoes = LeiaINI(QStringLiteral("Modulo Leitura das Bombas - Configuracoes"),
                                    QStringLiteral("QEVO_MultiplasAutomacoes"), config) == QLatin1String("S");
    const QStringList linhas = LinhasOpcoesRetaguarda(QStringLiteral("WC6169078.PEMU"));
    AplicaOpcoesSemParar(linhas, c);
}
