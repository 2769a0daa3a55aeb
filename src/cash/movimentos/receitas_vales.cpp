#include "cash/movimentos/receitas_vales.h"

#include "cash/movimentos/despesas.h"

#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/registros_ordenados.h"
#include "registry/escolhas.h"

#include <QFileInfo>

namespace {

std::unique_ptr<ArquivoRegistros> abraTiposReceita() {
    const QString arquivo = encontreArquivo(frmMain().PastaDados, QStringLiteral("W6169193.DAT"));
    if (!QFileInfo::exists(arquivo)) return nullptr;
    return abraArquivoRegistros(arquivo, RegTipoReceita::Tamanho, ModoAbertura::Leitura);
}

// The shift's records of a file sorted by shift: their values' sum and number.
template <class R>
Valor totalReceitasVales(const QString& nome, int32_t turno, int& quantidade) {
    quantidade = 0;
    Valor total;
    const QString arquivo = encontreArquivo(frmMain().PastaPDV, nome);
    if (!QFileInfo::exists(arquivo)) return total;
    auto a = abraArquivoRegistros(arquivo, R::Tamanho, ModoAbertura::Leitura);
    if (!a) return total;
    R r;
    for (int32_t p = BusqueRegistroPorChave(*a, turno, r); p >= 0 && p < a->quantidade(); ++p) {
        if (!a->posicione(p) || !a->leia(r.dados()) || r.chave() != turno) break;
        total += r.template leia<"VALOR">();
        ++quantidade;
    }
    return total;
}

}  // namespace

QString ArquivoTiposReceita() { return caminho(frmMain().PastaDados, QStringLiteral("W6169193.DAT")); }
QString ArquivoReceitas() { return caminho(frmMain().PastaPDV, QStringLiteral("W6169194.DAT")); }
QString ArquivoValesPDV() { return caminho(frmMain().PastaPDV, QStringLiteral("VALE_PDV.DAT")); }

bool ReturnReceita_ByIndex(int32_t codigo, RegTipoReceita& tipo) {
    auto a = abraTiposReceita();
    return a && BusqueRegistroPorChave(*a, codigo, tipo) >= 0 && tipo.chave() == codigo;
}

bool ReturnReceita_ByCodigoPemu(int32_t codigo, RegTipoReceita& tipo) {
    auto a = abraTiposReceita();
    if (!a) return false;
    RegTipoReceita r;
    for (int64_t p = 0; p < a->quantidade(); ++p)
        if (a->posicione(p) && a->leia(r.dados()) && r.leia<"DELETED">() == 0 && r.leia<"CODIGOPEMU">() == codigo) {
            tipo = r;
            return true;
        }
    return false;
}

int32_t EscolhaReceita(const QString& texto) {
    QStringList descricoes;
    QList<int32_t> chaves;
    if (auto a = abraTiposReceita()) {
        RegTipoReceita r;
        for (int64_t p = 0; p < a->quantidade(); ++p)
            if (a->posicione(p) && a->leia(r.dados()) && r.leia<"DELETED">() == 0) {
                descricoes << r.leia<"DESCRICAO">();
                chaves << r.chave();
            }
    }
    return EscolhaTipoNaLista(descricoes, chaves, Utf8("Lista de receitas cadastradas"),
                              Utf8("Nenhuma receita foi cadastrada até o momento!"), texto);
}

uint8_t GraveReceita(const RegReceitaPDV& receita) { return GraveRegistroOrdenado(ArquivoReceitas(), receita, true); }
uint8_t GraveValePDV(const RegValePDV& vale) { return GraveRegistroOrdenado(ArquivoValesPDV(), vale, true); }

RegChequePDV MonteChequeReceita(int32_t turno, int32_t formaPagamento, const QString& cheques,
                                const QString& dataDeposito) {
    RegChequePDV c;
    if (cheques.trimmed().isEmpty()) return c;
    // Fields from 1: CPF/CNPJ, bank, agency, account, number, value, name, telephone, address,
    // transaction, vehicle, plate, (unused), CMC-7.
    const auto campo = [&](int n) { return ReturnCampo(n - 1, DelimitadorCampos, cheques).trimmed(); };
    const auto numero = [&](int n) { return ReturnSoDigitos(campo(n)).toLongLong(); };
    c.grave<"CAIXA">(turno);
    c.grave<"CHAVE_DOCUMENTO">(-1);
    c.grave<"DATA_REGISTRO">(ReturnDiaSerialHoje());
    c.grave<"DATA_DEPOSITO">(DataValida(dataDeposito) ? DataToDiaSerial(dataDeposito) : 0);
    c.grave<"FORMA_PAGAMENTO">(formaPagamento);
    c.grave<"CPFCNPJ">(Valor::deInteiro(numero(1)));
    c.grave<"PLACA">(campo(12).left(8));
    c.grave<"VEICULO">(campo(11).left(20));
    c.grave<"VALOR">(TextoToValor(campo(6)));
    c.grave<"NOME">(campo(7).left(40));
    c.grave<"ENDERECO">(campo(9).left(100));
    c.grave<"TELEFONE">(campo(8).left(15));
    c.grave<"CHAVE_CHEQUE">(IntToStrZeros(3, numero(2)) + IntToStrZeros(4, numero(3)) + IntToStrZeros(10, numero(4)) +
                            IntToStrZeros(6, numero(5)));
    c.grave<"CODIGO_TRANSACAO">(campo(10).left(10));
    c.grave<"RESERVADO_TEXTO">(QString(10, u' '));
    c.grave<"CMC7">(campo(14).left(40));
    return c;
}

Valor TotalReceitasCaixa(int32_t turno, int& quantidade) {
    return totalReceitasVales<RegReceitaPDV>(QStringLiteral("W6169194.DAT"), turno, quantidade);
}
Valor TotalValesCaixa(int32_t turno, int& quantidade) {
    return totalReceitasVales<RegValePDV>(QStringLiteral("VALE_PDV.DAT"), turno, quantidade);
}

QStringList LinhasComprovanteReceita(int largura, const QString& caixa, const QString& responsavel,
                                     const QString& operador, const QString& receita, const QString& documento,
                                     const QString& observacao, Valor valor, const QString& forma) {
    QStringList l;
    const auto linha = [&](const QString& t) { l << AlinheTextoEsquerda(t, largura).left(largura); };
    l << CentralizeTexto(QStringLiteral("RECEITA"), largura) << QString();
    linha(QStringLiteral("CAIXA......: ") + caixa);
    linha(QStringLiteral("RESPONSAVEL: ") + responsavel);
    linha(QStringLiteral("OPERADOR...: ") + operador);
    linha(QStringLiteral("RECEITA....: ") + receita);
    if (!documento.trimmed().isEmpty()) linha(QStringLiteral("DOCUMENTO..: ") + documento);
    const QString obs = observacao.trimmed();
    if (!obs.isEmpty()) {
        linha(QStringLiteral("OBSERVACAO.: ") + obs.left(largura - 13));
        if (obs.size() > largura - 13) linha(obs.mid(largura - 13));
        l << QString();
    }
    l << QStringLiteral("VALOR......: R$") + ValorToTextoMilhar(2, valor);
    linha(QStringLiteral("PAGAMENTO..: ") + forma);
    return l;
}
