#include "partners/cupons/demo_cupons.h"

#include "common/arquivos.h"
#include "common/arquivos_opcoes.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/estado.h"
#include "common/pastas_estacao.h"
#include "customers/registry/manutencao_clientes.h"
#include "partners/cupons/requisicao_cupons.h"
#include "registry/arquivos_cadastros.h"
#include "registry/clientes/clientes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const char* const ContaDemo = "postodemo:cupom-demo-2024";
const char* const TokenDemo = "TOKEN-DEMO-RESSUPRIMENTO";

bool crieSeFaltarCupons(const QString& arquivo, const QByteArray& conteudo, bool privado = false) {
    const bool existia = QFileInfo::exists(arquivo);
    if (!CrieArquivoSeAusente(arquivo, conteudo)) return false;
    return existia || !privado || QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
}

bool crieClienteZumpy() {
    int32_t maior = 0;
    bool existe = false;
    VarraArquivo<LayoutCliente>(ArquivoClientes(), [&](const RegCliente& c, int64_t) {
        maior = qMax(maior, c.leia<"INDEXFIELD">());
        existe = existe || (!c.leia<"DELETED">() && ClienteParceiroZumpy(c));
        return false;
    });
    if (existe) return true;
    RegCliente c;
    LimpeRegistroCliente(c);
    c.grave<"INDEXFIELD">(maior + 1);
    c.grave<"CODIGOPEMU">(9900);
    c.grave<"CODIGO">(Valor::deInteiro(9900));
    c.grave<"NOME">(QStringLiteral("ZUMPY"));
    c.grave<"RAZAOSOCIAL">(QStringLiteral("PARCEIRO ZUMPY"));
    c.grave<"TIPO">(TipoCliente::AVista);
    return SalveIndicesCliente(c) == 0;
}

}  // namespace

bool CrieCuponsParceirosDemo(const QString& pasta) {
    const PastasDaEstacao pastas(pasta);
    const QString servicos = caminho(pasta, QStringLiteral("CUPONS_SIMULADOS/"));
    const QByteArray endereco = "http://127.0.0.1:" + QByteArray::number(PortaCuponsSimuladosDemo);
    if (!crieSeFaltarCupons(servicos + "ZUMPY.TXT",
                      "ZP12345|GASOLINA - DINHEIRO=5.199;GASOLINA - CREDITO=5.399;GASOLINA - DEBITO=5.299|"
                      "52998224725|cliente@exemplo.com|abc1234|Ana Zumpy\n"
                      "ZP54321|ETANOL - DINHEIRO=3.499||||\n") ||
        !crieSeFaltarCupons(servicos + "DESCONTO.TXT", "123456-0|5.499|52998224725|ABC1234|Beto Cupom\n"
                                                 "654321-9|3.599|||\n") ||
        !crieSeFaltarCupons(servicos + "CONTA.TXT", ContaDemo) || !crieSeFaltarCupons(servicos + "TOKEN.TXT", TokenDemo) ||
        !crieSeFaltarCupons(caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoContaCupomDesconto)), ContaDemo, true))
        return false;
    // The resupply posting on, every five minutes, with the station's token.
    const QString ressuprimento = caminho(frmMain().PastaDados, QStringLiteral("WC6169053.PEMU"));
    if (!QFileInfo::exists(ressuprimento) &&
        !GraveArquivoOpcoes(QStringLiteral("WC6169053.PEMU"), ressuprimento,
                            {QString(), QString(), QString(), QStringLiteral("T"), QString::fromLatin1(TokenDemo),
                             QStringLiteral("5")}))
        return false;
    QStringList config;
    CarregueConfigINI(config);
    const QString secao = QStringLiteral("Parceiros - Configuracoes");
    bool mudou = false;
    for (const char* chave : {"URL Zumpy", "URL Cupom Desconto", "URL Ressuprimento"}) {
        if (!LeiaINI(secao, QString::fromLatin1(chave), config).isEmpty()) continue;
        GraveINI(secao, QString::fromLatin1(chave), QString::fromLatin1(endereco), config);
        mudou = true;
    }
    // Without the tank gauge the posting reads the tanks' records.
    const QString medidor = QStringLiteral("PEMU Medicao - Configuracoes");
    if (LeiaINI(medidor, QStringLiteral("Conexao ativa"), config).isEmpty() &&
        LeiaINI(medidor, QStringLiteral("Exibir estoque dos tanques na tela do PDV venda a venda SEM leitura do medidor"),
                config).isEmpty()) {
        GraveINI(medidor, QStringLiteral("Exibir estoque dos tanques na tela do PDV venda a venda SEM leitura do medidor"),
                 QStringLiteral("S"), config);
        mudou = true;
    }
    if (mudou && !SalveConfigINI(config)) return false;
    return crieClienteZumpy();
}

QStringList GuiaCuponsParceirosDemo(const QString& pasta) {
    const QString servicos = QDir(caminho(pasta, QStringLiteral("CUPONS_SIMULADOS"))).absolutePath();
    return {
        QStringLiteral("Cupons de parceiros e ressuprimento: inicie os serviços simulados (no loopback) com"),
        QStringLiteral("  pdv-cupons-simulados --pasta %1 --porta %2").arg(servicos).arg(PortaCuponsSimuladosDemo),
        QStringLiteral("  (o programa fica ao lado do pdv; FALHAS.INI [ZUMPY]/[DESCONTO]/[RESSUPRIMENTO] com Recusar=,"),
        QStringLiteral("  SemResposta=S, Lixo=S, Html=S ou AtrasoMs= (com AtrasoSo=use ou validacodigo) liga as falhas,"),
        QStringLiteral("  [ZUMPY] UsoSemReferencia=S recusa o uso repetido; JORNAL.TXT anota os pedidos)."),
        QStringLiteral("  Na lista de abastecimentos (Tela de Vendas), sobre um abastecimento de gasolina:"),
        QStringLiteral("  L: cupom de desconto 123456-0 (R$ 5,499/L), F2 consulta o desconto, F4 registra; o abastecimento"),
        QStringLiteral("     precisa ser de um frentista com CPF no perfil de acesso (o de código 3 tem)."),
        QStringLiteral("  Z: cupom Zumpy ZP12345, vendedor 1 senha 1234, F4 e a forma de pagamento na lista; Enter."),
        QStringLiteral("  Depois Enter vende o abastecimento pelo preço do cupom."),
        QStringLiteral("  O servidor PDV (/SQLSERVER) envia os volumes dos tanques a cada 5 minutos (MEDICOES.TXT)."),
    };
}
