#include "customers/demo_clientes.h"

#include "common/caminhos.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/verificacao_constantes.h"
#include "customers/fichas/opcoes_prevenda.h"
#include "coupon/cupom_registros.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "customers/registry/placas_clientes.h"
#include "customers/valefrete/modelo_cheque.h"
#include "common/calendario.h"
#include "data/records/layouts_cheques_troco.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "common/pastas_estacao.h"
#include "registry/precos/precos_especiais.h"
#include "registry/produtos/produtos.h"

#include <QFile>

namespace {

struct ClienteDemo {
    int64_t codigo;
    const char *nome, *cnpj, *cpf, *placa, *veiculo;
    int16_t tipo;
    int64_t limite;
    bool precoEspecial;
};

// Codes typed at the sale; CPFs and CNPJs that pass their check digits.
const ClienteDemo Demo[] = {
    {1001, "TRANSPORTADORA RIO SUL", "11.222.333/0001-81", "", "ABC-1234", "CAMINHAO VOLVO", TipoCliente::Correntista, 5000, true},
    {1002, "MARIA APARECIDA SOUZA", "", "529.982.247-25", "MAS-2020", "GOL PRATA", TipoCliente::Correntista, 800, false},
    {1003, "FRETES CENTRAL LTDA", "", "111.444.777-35", "FRT-7788", "CARRETA SCANIA", TipoCliente::ValeFrete, 0, false},
    {1004, "JOAO BATISTA LIMA", "", "123.456.789-09", "JBL-4455", "SAVEIRO", TipoCliente::ChequeAutorizado, 0, false},
    {1005, "CONSTRUTORA ALFA", "", "", "ALF-1010", "HILUX", TipoCliente::PagamentoAntecipado, 0, false},
    {1006, "PEDRO HENRIQUE COSTA", "", "", "", "", TipoCliente::AVista, 0, false},
};
constexpr int32_t GrupoDemo = 1;
constexpr int32_t PrimeiroCodigoPemu = 9001;

bool crieTabelaPrecos() {
    RegGrupoPreco g;
    g.grave<"INDEXFIELD">(GrupoDemo);
    g.grave<"NOME">(QStringLiteral("FROTA RIO SUL"));
    if (GraveGrupoPreco(g) != 0) return false;
    // 10% off the first shop products.
    int regras = 0;
    for (int32_t indice = 1; regras < 4 && indice < 50; ++indice) {
        RegProduto p;
        if (!ReturnProdutoMain_ByIndex(indice, p) || p.leia<"DELETED">() || p.leia<"TIPO">() != TipoProduto::Produto)
            continue;
        RegGrupoPrecoProduto r;
        r.grave<"GRUPO">(GrupoDemo);
        r.grave<"TIPO">(TipoProduto::Produto);
        r.grave<"CODIGO">(p.leia<"CODIGOPEMU">());
        r.grave<"REGRA">(QStringLiteral("DP"));
        r.grave<"VALOR">(Valor::deInteiro(10));
        if (GraveGrupoPrecoProduto(r) != 0) return false;
        ++regras;
    }
    return true;
}

// Three change cheques for the freight-voucher exchange (two blank), and the cheque template.
bool crieChequesTrocoDemo() {
    const QString dados = caminho(frmMain().PastaDados, QStringLiteral("W6169124.DAT"));
    if (QFile::exists(dados)) return true;
    const struct {
        int32_t codigo, numero, banco;
        const char* nome;
        int64_t valor;
    } cheques[] = {{501, 100, 1, "BANCO DO BRASIL", 0}, {502, 101, 1, "BANCO DO BRASIL", 0}, {503, 102, 104, "CAIXA ECONOMICA", 150}};
    for (const auto& c : cheques) {
        RegChequeTroco r;
        r.grave<"INDEXFIELD">(c.codigo);
        r.grave<"NUMERO_CHEQUE">(c.numero);
        r.grave<"BANCO">(c.banco);
        r.grave<"NOMEBANCO">(QString::fromLatin1(c.nome));
        r.grave<"VALOR">(Valor::deInteiro(c.valor));
        r.grave<"EMISSAO">(ReturnDiaSerialHoje());
        RegIndiceChequeTroco i;
        i.grave<"NUMERO_CHEQUE">(c.numero);
        i.grave<"INDEXFIELD">(c.codigo);
        if (GraveRegistroOrdenado(dados, r, true) != 0 ||
            GraveRegistroOrdenado(caminho(frmMain().PastaDados, QStringLiteral("W6169124.IDX")), i, true) != 0)
            return false;
    }
    const QString modelo = caminho(frmMain().PastaDados, QString::fromLatin1(ArquivoModeloCheque));
    return QFile::exists(modelo) || CrieModeloChequePadrao(modelo);
}

}  // namespace

bool CrieClientesDemo(const QString& pasta) {
    PastasDaEstacao pastas(pasta);
    // Consumption tabs on: the tab screen (Ctrl+F) lists the open ones.
    if (!QFile::exists(caminho(frmMain().PastaDados, QStringLiteral("WC6169041.PEMU"))) &&
        !GraveOpcoesPreVenda({QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("F")}))
        return false;
    // Fleet accounts on line: Ctrl+F10 identifies the simulated back office's associates.
    const QString contas = caminho(frmMain().PastaDados, QStringLiteral("WC6169066.PEMU"));
    if (!QFile::exists(contas) &&
        !SalveListaComControle({QStringLiteral("OP66_CFG_NovaContaCorrenteClientes=T"), QStringLiteral("OP66_PermitirTransacoesOFFLINE=F"),
                                QStringLiteral("OP66_HabilitarOperacoesDeSaque=T")},
                               contas, ConstantesVerificacao::ListaOpcoesP1, ConstantesVerificacao::ListaOpcoesP2))
        return false;
    if (!crieChequesTrocoDemo()) return false;
    if (QFile::exists(ArquivoClientes())) return true;
    int32_t indice = 0;
    for (const ClienteDemo& d : Demo) {
        RegCliente c;
        LimpeRegistroCliente(c);
        c.grave<"INDEXFIELD">(++indice);
        c.grave<"CODIGOPEMU">(PrimeiroCodigoPemu + indice);
        c.grave<"CODIGO">(Valor::deInteiro(d.codigo));
        c.grave<"NOME">(QString::fromLatin1(d.nome));
        c.grave<"RAZAOSOCIAL">(QString::fromLatin1(d.nome));
        c.grave<"CNPJ">(QString::fromLatin1(d.cnpj));
        c.grave<"CPF">(QString::fromLatin1(d.cpf));
        c.grave<"PLACA">(QString::fromLatin1(d.placa));
        c.grave<"TIPO">(d.tipo);
        c.grave<"LIMITE">(Valor::deInteiro(d.limite));
        c.grave<"LOGRADOURO">(QStringLiteral("RUA DAS FLORES"));
        c.grave<"NUMERO">(100 + indice);
        c.grave<"BAIRRO">(QStringLiteral("CENTRO"));
        c.grave<"CIDADE">(QStringLiteral("LAGES"));
        c.grave<"UF">(QStringLiteral("SC"));
        // The NF-e's recipient needs a postcode.
        c.grave<"CEP">(QStringLiteral("88501-000"));
        if (SalveIndicesCliente(c) != 0) return false;
        if (*d.placa) {
            RegPlacaCliente p;
            p.grave<"INDEXFIELD">(indice);
            p.grave<"PLACA">(QString::fromLatin1(d.placa));
            p.grave<"DESCRICAO">(QString::fromLatin1(d.veiculo));
            if (SalvePlacaCliente(p) != 0) return false;
        }
        if (d.precoEspecial) {
            RegClienteGrupoPreco link;
            link.grave<"CODIGOPEMU">(PrimeiroCodigoPemu + indice);
            link.grave<"GRUPO">(GrupoDemo);
            if (GraveRegistroOrdenado(ArquivoDados(QStringLiteral("CLIENTES_GRUPO_PRECOS.DAT")), link, true) != 0) return false;
        }
    }
    RecrieIndicesClientesComProgresso();
    return crieTabelaPrecos() && GRUPOS_PRECOS_GraveVersaoArquivo() && SalveVersaoClientes();
}

QStringList GuiaClientesDemo() {
    return {QStringLiteral("  Cliente: F10 na Tela de Vendas, antes dos itens; digite o código, o CPF/CNPJ ou a placa:"),
            QStringLiteral("       1001 (ou ABC1234)  TRANSPORTADORA RIO SUL  10% de desconto nos primeiros produtos"),
            QStringLiteral("       1002 (ou 52998224725)  MARIA APARECIDA SOUZA"),
            QStringLiteral("  Frota (conta corrente on-line, retaguarda simulada em DATA/RETAGUARDA_SIMULADA/FROTA/): Ctrl+F10"),
            QStringLiteral("       antes dos itens; associado 7001 (ou placa ABC1234), 7002 ou 1001 (lista), 7003 não autorizado;"),
            QStringLiteral("       responsável com código e senha, F4; a venda na forma VALE CLIENTE vai à conta da empresa."),
            QStringLiteral("       F1 mostra os limites; F6 faz um saque (7001). F10 pergunta antes pela identificação OFF-LINE."),
            QStringLiteral("  Comandas (mesas 1 a 20): terminais de pré-venda ao lado do caixa, cada um com seu número:"),
            QStringLiteral("       pdv <pasta> /PV /NECF:2  (e outro com /NECF:3). Em cada um: \"F2 - Vendas\", o caixa aberto e"),
            QStringLiteral("       Enter; código e senha do vendedor; \"Registrar pedido\", o número da mesa (5) e Enter abre ou"),
            QStringLiteral("       traz a conta; os itens como numa venda ou tocando os produtos de \"Início\"; \"Finalizar"),
            QStringLiteral("       lançamento\" grava e libera a conta para o outro terminal (enquanto um lança, o outro é"),
            QStringLiteral("       avisado de que ela está em uso)."),
            QStringLiteral("       No caixa, Ctrl+F lista as abertas: Enter vende a escolhida no cupom (Sim confirma), F11 fecha;"),
            QStringLiteral("       a lista fica aberta, atualizada, para a próxima conta: Ctrl+F (ou ESC nela) a fecha."),
            QStringLiteral("       F3/F4 sobre uma conta mostram sua conferência analítica/consolidada."),
            QStringLiteral("  Vale-frete: pague o cupom com VALE-FRETE (informe o valor dos vales); na lista de caixas,"),
            QStringLiteral("       Ctrl+F: numero do cupom, funcionario 1, Insert: empresa 1003 (FRETES CENTRAL), F4;"),
            QStringLiteral("       Tab, Insert: cheque-troco 100 ou 101 (em branco), F4; F4 registra, F10 recibo, F5 cheques.")};
}
