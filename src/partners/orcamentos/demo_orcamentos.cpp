#include "partners/orcamentos/demo_orcamentos.h"

#include "common/arquivos.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/pastas_estacao.h"
#include "data/conexao.h"
#include "data/consulta.h"
#include "data/transacao.h"
#include "partners/exports/exportacao_terceiros.h"
#include "partners/orcamentos/trocas_oleo.h"
#include "registry/employees/funcionarios.h"
#include "registry/produtos/produtos.h"

#include <QDir>
#include <QFile>

namespace {

// The order: three of the demo's shop products (record indexes 60 to 62), as the module writes
// them (barcode, name, unit, back-office code), finished today; its mechanic the demo's first
// employee.
struct ItemDemo {
    Valor codigoBarra;
    QString descricao;
    int32_t unidade = 0, codigoPemu = 0, indice = 0;
};

bool crieBancoOleo(const QString& arquivo, int32_t mecanico, const QString& nome, const QList<ItemDemo>& itens) {
    if (QFile::exists(arquivo)) return true;
    Conexao c;
    c.BancoDados = arquivo;
    if (!c.crieBanco() || !CrieTabelasTrocaOleo(c)) return false;
    Transacao t(&c);
    Consulta q(&c, &t);
    q.definaSQL(QStringLiteral("INSERT INTO ORCAMENTO (INDEXFIELD, PLACA, DESCRICAO_VEICULO, DATA_FIM, NOME_OPERADOR, VALOR_TOTAL, "
                               "INDEXFIELD_PEMU_OPERADOR) VALUES (1, 'ABC1D23', 'GOL 1.0 PRATA', :FIM, :NOME, 37.5, :MECANICO)"));
    q.parametro("FIM", DataToDiaSerial(ReturnDataAtual()));
    q.parametro("NOME", nome.left(45));
    q.parametro("MECANICO", mecanico);
    if (!q.execute()) return false;
    for (int i = 0; i < itens.size(); ++i) {
        q.definaSQL(QStringLiteral("INSERT INTO ORCAMENTO_ITENS (INDEXFIELD, NUM_ITEM, CODIGO_BARRA, DESCRICAO, UNIDADE, "
                                   "PRECO_UNITARIO, QUANTIDADE, TOTAL_ITEM, CODIGO_PEMU, CODIGO_PISTA) "
                                   "VALUES (1, :N, :BARRA, :DESCRICAO, :UNIDADE, 12.5, 1, 12.5, :PEMU, :PRODUTO)"));
        q.parametro("N", i + 1);
        q.parametro("BARRA", itens[i].codigoBarra);
        q.parametro("DESCRICAO", itens[i].descricao.left(45));
        q.parametro("UNIDADE", itens[i].unidade);
        q.parametro("PEMU", itens[i].codigoPemu);
        q.parametro("PRODUTO", itens[i].indice);
        if (!q.execute()) return false;
    }
    return t.confirme();
}

}  // namespace

bool CrieOrcamentosDemo(const QString& pasta) {
    const QString pastaBD = comBarra(QDir(caminho(pasta, QStringLiteral("DATA/BD"))).absolutePath());
    int32_t mecanico = 0;
    QString nome;
    QList<ItemDemo> itens;
    {
        PastasDaEstacao pastas(pasta);
        RegFuncionario f;
        if (!ReturnFuncionario_ByIndex(f, 1)) return false;
        mecanico = f.leia<"CODIGOPEMU">();
        nome = f.leia<"NOME">().trimmed();
        for (int32_t indice = 60; indice <= 62; ++indice) {
            RegProduto p;
            if (!ReturnProdutoMain_ByIndex(indice, p)) return false;
            itens.append({Valor::deInteiro(p.leia<"CODIGOBARRA">().parteInteira()), p.leia<"DESCRICAO">().trimmed(),
                          int32_t(p.leia<"UNIDADE">()), p.leia<"CODIGOPEMU">(), indice});
        }
    }
    if (mecanico <= 0 || !crieBancoOleo(pastaBD + QStringLiteral("PEMUDB_OLEO.FDB"), mecanico, nome, itens)) return false;
    QStringList config;
    const QString oleo = QStringLiteral("Modulo Troca de Oleo - Configuracoes");
    if (!CarregueINI(caminho(pasta, QStringLiteral("CONFIG.INI")), config) ||
        !GraveINI(oleo, QStringLiteral("Ativar comunicacao com o modulo PEMU Oleo"), QStringLiteral("S"), config) ||
        !GraveINI(oleo, QStringLiteral("Path de instalacao do banco de dados na maquina acima"), pastaBD, config) ||
        !GraveINI(QStringLiteral("Habilis - Configuracoes"), QStringLiteral("Integracao ativa"), QStringLiteral("S"), config) ||
        !SalveINI(config))
        return false;
    const QString integracao = comBarra(QDir(caminho(pasta, QStringLiteral("INTEGRACAO"))).absolutePath());
    return QDir().mkpath(integracao) &&
           TfrmExportacaoDeDadosSistemaTerceiro::CompleteConfiguracaoDemo(
               caminho(pasta, QStringLiteral("DATA/INTEGRACAO_TERCEIROS.INI")),
               {QStringLiteral("TIPO=1"), QStringLiteral("PASTA_EXPORTACAO=") + integracao});
}

QStringList GuiaOrcamentosDemo(const QString& pasta) {
    return {QStringLiteral("Troca de óleo: TO e Enter no código abre a janela das trocas prontas; Enter registra todos os ítens da troca sob o cursor."),
            QStringLiteral("Orçamentos Habilis: depois do primeiro início, scripts/orcamento-habilis ") + pasta +
                QStringLiteral(" [ORÇAMENTO] [CARTÃO] [CHAVE:BICO ...] grava um orçamento;"),
            QStringLiteral("  os abastecimentos pendentes entram por chave e bico (ex.: 3:3 1:1)."),
            QStringLiteral("  Ctrl+H na Tela de Vendas abre as Fichas de Consumo; Enter registra todos os ítens do escolhido,"),
            QStringLiteral("  os abastecimentos por bico depois dos produtos; F5 atualiza; letras ou dígitos buscam o cartão."),
            QStringLiteral("  F11 fecha a venda; as Fichas de Consumo ficam abertas, atualizadas, no lugar dos abastecimentos:"),
            QStringLiteral("  Ctrl+H (ou ESC na lista) as fecha e traz os abastecimentos de volta."),
            QStringLiteral("Cupons, sangrias, suprimentos, fechamentos e reduções Z: arquivos LG em ") +
                caminho(pasta, QStringLiteral("INTEGRACAO")) + u'/'};
}
