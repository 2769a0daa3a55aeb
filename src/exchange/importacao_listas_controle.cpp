#include "exchange/importacao_listas_controle.h"

#include "common/campos.h"

#include "common/arquivo_substituto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/trava_rede.h"
#include "common/valores.h"
#include "common/verificacao_constantes.h"
#include "data/records/layouts_bicos.h"
#include "exchange/linha_exportacao.h"
#include "payment/faturas/recebimento_faturas.h"
#include "registry/arquivos_cadastros.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <set>
#include <vector>

namespace {

enum class Lista { Ausente, Recusada, Lida };

// The list of the folder with its check lines taken off.
Lista carregueListaControle(const QString& pasta, const QString& nome, QStringList& linhas) {
    linhas.clear();
    const QString arquivo = encontreArquivo(pasta, nome);
    if (!QFile::exists(arquivo)) return Lista::Ausente;
    if (CarregueListaComControle(arquivo, linhas, ConstantesVerificacao::ListaOpcoesP1,
                                 ConstantesVerificacao::ListaOpcoesP2))
        return Lista::Lida;
    linhas.clear();
    frmMain().SystemLog(QStringLiteral("Arquivo com IMPORTANTES informações de configuração NÃO validado (%1)!").arg(nome));
    return Lista::Recusada;
}

void avisoNaoValidado(const QString& nome) {
    MostreInformacao(QStringLiteral("ATENÇÃO\rArquivo com IMPORTANTES informações de configuração NÃO validado (%1)! "
                                    "Avise ao gerente com URGÊNCIA!")
                         .arg(nome));
}

// The fields a line holds, each wrapped in 0xFE.
int camposNaLinha(const QString& linha) { return int(linha.count(DelimitadorCampos) / 2); }

template <class R>
QByteArray bytesRegistrosLista(const std::vector<R>& registros) {
    QByteArray b;
    b.reserve(qsizetype(registros.size()) * R::Tamanho);
    for (const R& r : registros) b.append(r.dados(), R::Tamanho);
    return b;
}

// The file whole in one rename, or removed when it has nothing.
bool graveOuRemovaLista(const QString& arquivo, const QByteArray& conteudo) {
    if (conteudo.isEmpty()) return !QFile::exists(arquivo) || QFile::remove(arquivo);
    return SubstituaArquivo(arquivo, conteudo);
}

}  // namespace

ResultadoTabela ImporteFechamentoInventario(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    const QString nome = QStringLiteral("FECHINV.PEMU");
    QStringList linhas;
    const Lista lista = carregueListaControle(pasta, nome, linhas);
    // The closing by inventory is off unless this export asks for it.
    const QString origem = encontreArquivo(pasta, nome), destino = caminho(frmMain().PastaDados, nome);
    if (lista != Lista::Lida && QFileInfo(origem) != QFileInfo(destino)) QFile::remove(destino);
    if (lista == Lista::Ausente) return r;
    if (lista == Lista::Recusada) {
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ATENÇÃO"),
                                         QStringLiteral("Arquivo com IMPORTANTES informações de configuração NÃO validado "
                                                        "(FECHINV.PEMU)! Avise ao gerente com URGÊNCIA!"),
                                         bdOk, mrOk, 3, 0, mrOk);
        return r;
    }
    // The closing reads its settings and its order of products from the file itself: the data
    // folder's copy is the one the update leaves.
    QFile f(origem);
    r.encontrado = QFileInfo(origem) == QFileInfo(destino) ||
                   (f.open(QIODevice::ReadOnly) && SubstituaArquivo(destino, f.readAll()));
    if (r.encontrado) r.atualizados = 1;
    else ++r.erros;
    relatorio.progresso(100);
    return r;
}

ResultadoTabela ImporteFidelidade(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    const QString nome = QStringLiteral("FIDELIDADE.PEMU");
    QStringList linhas;
    const Lista lista = carregueListaControle(pasta, nome, linhas);
    if (lista == Lista::Ausente) return r;
    if (lista == Lista::Recusada) {
        avisoNaoValidado(nome);
        return r;
    }
    std::vector<RegFidelidadeProduto> registros;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        if (camposNaLinha(linhas[i]) < 4) {
            ++r.descartados;
            continue;
        }
        const QStringList c = exportacao::CamposLinha(linhas[i], 4);
        RegFidelidadeProduto p;
        p.grave<"CodigoPemu">(TextoToInteiro(c[0]));
        p.grave<"Tipo">(int16_t(TextoToInteiro(c[1])));
        p.grave<"Valor1">(TextoToValor(c[2]));
        p.grave<"Valor2">(TextoToValor(c[3]));
        registros.push_back(p);
        relatorio.progresso(int((i + 1) * 100 / linhas.size()));
    }
    r.encontrado = graveOuRemovaLista(CaminhoDados(QStringLiteral("W6169150.DAT")), bytesRegistrosLista(registros));
    if (r.encontrado) r.novos = int(registros.size());
    else ++r.erros;
    return r;
}

ResultadoTabela ImporteFaturasPendentes(const QString& pasta, RelatorioImportacao& relatorio) {
    ResultadoTabela r;
    const QString nome = QStringLiteral("FATURAS_PENDENTES.PEMU");
    QStringList linhas;
    const Lista lista = carregueListaControle(pasta, nome, linhas);
    if (lista == Lista::Ausente) return r;
    if (lista == Lista::Recusada) {
        avisoNaoValidado(nome);
        return r;
    }
    // A payment made at the till stays with its invoice when the back office sends it again; the
    // receipts' lock keeps one from being written between the reading and the rename.
    TravaArquivoControle trava(QStringLiteral("069"), OpcoesTravaRede{{}, true, nullptr});
    if (!trava) {
        frmMain().SystemLog(QStringLiteral("FATURAS_PENDENTES.PEMU - faturas em uso por outra estação!"));
        ++r.erros;
        return r;
    }
    const QString arquivo = CaminhoDados(QStringLiteral("W6169069.DAT"));
    QHash<int32_t, int32_t> pagamentos;
    if (VarraArquivo<LayoutFatura>(arquivo, [&](const RegFatura& f, int64_t) {
            if (f.leia<"PAGAMENTO">() > 0) pagamentos.insert(f.leia<"CHAVE">(), f.leia<"PAGAMENTO">());
            return false;
        }) == FimVarredura::ErroLeitura) {
        frmMain().SystemLog(QStringLiteral("Erro em disco ao ler informações do arquivo W6169069.DAT (atualizando)!"));
        ++r.erros;
        return r;
    }
    std::vector<QStringList> campos;
    for (const QString& linha : std::as_const(linhas)) {
        if (camposNaLinha(linha) < 18) {
            ++r.descartados;
            continue;
        }
        campos.push_back(exportacao::CamposLinha(linha, 18));
    }
    std::stable_sort(campos.begin(), campos.end(), [](const QStringList& a, const QStringList& b) {
        return TextoToInteiro(a[3]) < TextoToInteiro(b[3]);
    });
    std::vector<RegFatura> faturas;
    std::set<std::pair<int32_t, int32_t>> vencimentos, clientes;
    for (size_t i = 0; i < campos.size(); ++i) {
        const QStringList& c = campos[i];
        RegFatura f;
        const int32_t chave = TextoToInteiro(c[3]);
        f.grave<"CHAVE">(chave);
        f.grave<"NUMERO">(TextoInteiroToValor(ReturnSoDigitos(c[2])));
        f.grave<"CODIGO">(int16_t(TextoToInteiro(c[9])));
        f.grave<"PERIODO_DE">(TextoToInteiro(c[10]));
        f.grave<"PERIODO_ATE">(TextoToInteiro(c[11]));
        f.grave<"EMISSAO">(TextoToInteiro(c[0]));
        f.grave<"VENCIMENTO">(TextoToInteiro(c[1]));
        f.grave<"PAGAMENTO">(pagamentos.value(chave));
        f.grave<"CLIENTE_CODPEMU">(TextoToInteiro(c[15]));
        f.grave<"DADO44">(TextoToInteiro(c[12]));
        f.grave<"VALOR">(TextoToValor(c[8]));
        f.grave<"DOCUMENTO">(TextoToInteiro(c[4]));
        f.grave<"BOLETO">(TextoInteiroToValor(ReturnSoDigitos(c[6])));
        f.grave<"DADO68">(TextoToInteiro(c[13]));
        f.grave<"DADO72">(TextoToInteiro(c[14]));
        f.grave<"TAXA_JUROS">(TextoToValor(c[17]));
        f.grave<"MULTA">(TextoToValor(c[16]));
        faturas.push_back(f);
        vencimentos.emplace(f.leia<"VENCIMENTO">(), chave);
        clientes.emplace(f.leia<"CLIENTE_CODPEMU">(), chave);
        relatorio.progresso(int((i + 1) * 100 / campos.size()));
    }
    std::vector<RegFaturaVencimento> indice;
    for (const auto& [vencimento, chave] : vencimentos) {
        RegFaturaVencimento v;
        v.grave<"VENCIMENTO">(vencimento);
        v.grave<"FATURA">(chave);
        indice.push_back(v);
    }
    std::vector<RegFaturaCliente> porCliente;
    for (const auto& [cliente, chave] : clientes) {
        RegFaturaCliente c;
        c.grave<"CLIENTE_CODPEMU">(cliente);
        c.grave<"FATURA">(chave);
        porCliente.push_back(c);
    }
    // The invoices first: a run stopped before the indexes finds the same payments again.
    r.encontrado = graveOuRemovaLista(arquivo, bytesRegistrosLista(faturas)) &&
                   graveOuRemovaLista(CaminhoDados(QStringLiteral("W6169069.IDX")), bytesRegistrosLista(indice)) &&
                   graveOuRemovaLista(CaminhoDados(QStringLiteral("W6169069.CLI")), bytesRegistrosLista(porCliente));
    if (r.encontrado) r.novos = int(faturas.size());
    else ++r.erros;
    return r;
}
