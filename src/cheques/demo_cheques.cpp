#include "cheques/demo_cheques.h"

#include "cheques/simulador/leitora_simulada.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/pastas_estacao.h"

#include <QFile>

namespace {

const char* const SecaoVendasCheques = "Modulo de Vendas - Configuracoes";

// Three cheques of the demo issuer, with their check digits right.
const char* const ChequesDemo[] = {
    "<23712348<0180004565>200012345674:",
    "<23712347<0180004575>200012345674:",
    "<34103218<0181234565>800009876541:",
};

bool completeChaveCheques(const QString& arquivo, const char* chave, const char* valor) {
    QStringList config;
    if (!CarregueINI(arquivo, config)) return false;
    if (!LeiaINI(QString::fromLatin1(SecaoVendasCheques), QString::fromLatin1(chave), config).isEmpty()) return true;
    return GraveChaveINI(arquivo, QString::fromLatin1(SecaoVendasCheques), QString::fromLatin1(chave),
                         QString::fromLatin1(valor));
}

}  // namespace

bool CrieChequesDemo(const QString& pasta) {
    PastasDaEstacao pastas(pasta);
    const QString config = caminho(pasta, QStringLiteral("CONFIG.INI"));
    if (!completeChaveCheques(config, "CadastrarCheques", "S") ||
        !completeChaveCheques(config, "UtilizarLeitoraDeCheques", "S") ||
        !completeChaveCheques(config, "LeitoraDeCheques", "SIMULADOR"))
        return false;
    LeitoraChequesSimulada leitora({});
    if (QFile::exists(caminho(leitora.pasta(), QStringLiteral("FILA.TXT")))) return true;
    for (const char* cheque : ChequesDemo) leitora.passeCheque(QString::fromLatin1(cheque));
    return true;
}

QStringList GuiaChequesDemo() {
    return {QStringLiteral("     Cheque: na forma CHEQUE a leitora simulada passa o próximo cheque de"),
            QStringLiteral("     DATA/LEITORA_CHEQUES_SIMULADA/FILA.TXT (CPF de exemplo 111.444.777-35).")};
}

void InstaleLeitoraChequesDaEstacao(const QStringList& config) {
    static LeitoraChequesSimulada* simulada = nullptr;
    if (LeiaINI(QString::fromLatin1(SecaoVendasCheques), QStringLiteral("LeitoraDeCheques"), config) != u"SIMULADOR") {
        instaleLeitoraCheques(nullptr);
        return;
    }
    delete simulada;
    simulada = new LeitoraChequesSimulada({});
    instaleLeitoraCheques(simulada);
}
