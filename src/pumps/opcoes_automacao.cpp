#include "pumps/opcoes_automacao.h"

#include "common/arquivo_texto.h"
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/opcoes_retaguarda.h"
#include "pumps/comandos_automacao.h"

void AplicaOpcoesSemParar(const QStringList& linhas, ConfigComandosAutomacao& c) {
    const auto v = [&linhas](const char* chave) { return ValorOpcao(linhas, QString::fromLatin1(chave)); };
    c.SemPararAtivo = OpcaoIgualT(v("OP78_SemParar_Ativo="));
    c.SemPararCodEstabelecimento = v("OP78_SemParar_CodEstabelecimento=").left(30);
    c.SemPararEnderecoWebService = v("OP78_SemParar_EnderecoWebService=").left(200);
    c.SemPararBicos = v("OP78_SemParar_Bicos=").left(200);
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
