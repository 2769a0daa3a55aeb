#include "customers/registry/manutencao_clientes.h"

#include "common/arquivo_substituto.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/ordenacao.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "data/records/busca.h"
#include "data/records/chave_texto.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The customer file held whole in memory, with the position of each record.
struct ClienteLido {
    RegCliente registro;
    int64_t posicao = 0;
};

bool leiaClientes(std::vector<ClienteLido>& clientes, int64_t* total = nullptr) {
    clientes.clear();
    int64_t n = 0;
    const FimVarredura fim = VarraArquivo<LayoutCliente>(ArquivoClientes(), [&](const RegCliente& r, int64_t p) {
        clientes.push_back({r, p});
        n = p + 1;
        return false;
    });
    if (total) *total = n;
    if (fim == FimVarredura::ErroLeitura)
        frmMain().SystemLog(QStringLiteral("Erro de leitura em disco no arquivo DAT ao recriar índices!"));
    return fim != FimVarredura::SemArquivo;
}

// The name as the name index keeps it: its first letter in capitals without accent.
QString nomeIndice(const RegCliente& c) { return PrimeiraLetraMaiuscula(c.leia<"NOME">()); }

RegIndiceNomeCliente entradaNome(const RegCliente& c) {
    RegIndiceNomeCliente e;
    e.grave<"NOME">(nomeIndice(c));
    e.grave<"CODIGO">(c.leia<"CODIGO">());
    e.grave<"INDEXFIELD">(c.leia<"INDEXFIELD">());
    return e;
}

RegCodigoCliente entradaChave(const RegCliente& c, Valor chave) {
    RegCodigoCliente e;
    e.grave<"CHAVE">(chave);
    e.grave<"INDEXFIELD">(c.leia<"INDEXFIELD">());
    e.grave<"CODIGOPEMU">(c.leia<"CODIGOPEMU">());
    e.grave<"NOME">(c.leia<"NOME">());
    return e;
}

bool temDocumento(const RegCliente& c) {
    return !c.leia<"CNPJ">().trimmed().isEmpty() || !c.leia<"CPF">().trimmed().isEmpty();
}

// Writes the entries as the whole index, replacing it in one rename; an empty list removes it.
bool graveIndice(const QString& arquivo, const QByteArray& entradas) {
    if (entradas.isEmpty()) return !QFile::exists(arquivo) || QFile::remove(arquivo);
    return SubstituaArquivo(arquivo, entradas);
}

// Sorts the key lines in the order of the program's sorted lists.
void ordene(QStringList& linhas) {
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const QString& a, const QString& b) { return ComparaTextos(a, b) < 0; });
}

// Names in the order the insertion keeps (first character's rank, then list order), so that a
// customer added after a rebuild lands where the lookups look for him; equal names by the text
// of their positions.
void ordeneNomes(std::vector<std::pair<QString, QString>>& nomes) {
    std::stable_sort(nomes.begin(), nomes.end(), [](const auto& a, const auto& b) {
        const int c = ComparaChavesTexto(a.first, b.first, ComparaTextos);
        return c != 0 ? c < 0 : ComparaTextos(a.second, b.second) < 0;
    });
}

// The rebuild of one index: a key line per record that belongs in it, sorted, then the entries
// in that order.
int16_t recrieIndice(const QString& arquivo, const QString& nomeMensagem,
                     const std::function<bool(const RegCliente&)>& pertence,
                     const std::function<QString(const RegCliente&)>& chave,
                     const std::function<QByteArray(const RegCliente&, const QString& chave)>& entrada,
                     bool porNome = false) {
    std::vector<ClienteLido> clientes;
    int64_t total = 0;
    if (!leiaClientes(clientes, &total)) return 1;
    frmMain().ProcessandoAbrir(QStringLiteral("Recriando índices de clientes, aguarde..."));
    QStringList linhas;
    for (size_t i = 0; i < clientes.size(); ++i) {
        const RegCliente& c = clientes[i].registro;
        if (!c.leia<"DELETED">() && pertence(c))
            linhas << DelimitadorCampos + chave(c) + DelimitadorCampos + DelimitadorCampos + QString::number(i) +
                          DelimitadorCampos;
        if (total > 0) frmMain().ProcessandoProgresso(int(int64_t(i) * 100 / total));
    }
    if (porNome) {
        std::vector<std::pair<QString, QString>> nomes;
        QStringList f;
        for (const QString& l : linhas) {
            SepareCampos(DelimitadorCampos, l, f);
            nomes.emplace_back(f.value(0), f.value(1));
        }
        ordeneNomes(nomes);
        linhas.clear();
        for (const auto& [nome, posicao] : nomes)
            linhas << DelimitadorCampos + nome + DelimitadorCampos + DelimitadorCampos + posicao + DelimitadorCampos;
    } else {
        ordene(linhas);
    }
    frmMain().ProcessandoAbrir(QStringLiteral("Gravando novo índice de clientes, aguarde..."));
    QByteArray bytes;
    QStringList campos;
    for (const QString& linha : linhas) {
        SepareCampos(DelimitadorCampos, linha, campos);
        if (campos.size() < 2) continue;
        const size_t posicao = size_t(campos.at(1).toLongLong());
        if (posicao >= clientes.size()) continue;
        bytes += entrada(clientes[posicao].registro, campos.at(0));
    }
    frmMain().ProcessandoFechar();
    if (!graveIndice(arquivo, bytes)) {
        MostreMensagem("Erro de gravação em disco no arquivo de índices " + nomeMensagem +
                       "! Tecle ENTER para continuar.");
        return 2;
    }
    return 0;
}

}  // namespace

uint8_t GraveRegistroCliente(const RegCliente& cliente) {
    return GraveRegistroOrdenado(ArquivoClientes(), cliente, true);
}

uint8_t InsiraIndiceNomeCliente(RegIndiceNomeCliente entrada) {
    entrada.grave<"NOME">(PrimeiraLetraMaiuscula(entrada.leia<"NOME">()));
    return GraveRegistroOrdenadoTexto(ArquivoIndiceNomesClientes(), entrada.dados(), RegIndiceNomeCliente::Tamanho,
                                      ComparaTextos);
}

uint8_t InsiraIndiceCodigoCliente(const RegCodigoCliente& entrada) {
    const Valor chave = entrada.leia<"CHAVE">();
    // Before the entries of an equal key.
    auto lugar = [chave](ArquivoRegistros& a) {
        return lugarApos(a, [chave](const char* r) { return bytesRegistro::leia<int64_t>(r) < chave.bruto() ? -1 : 1; });
    };
    return insiraRegistroOrdenado(ArquivoIndiceCodigosClientes(), entrada.dados(), RegCodigoCliente::Tamanho, true,
                                  false, lugar);
}

uint8_t InsiraIndiceCPFCliente(const RegCliente& cliente) {
    if (!temDocumento(cliente)) return 0;
    const Valor chave = DocumentoCliente(cliente);
    auto lugar = [chave](ArquivoRegistros& a) {
        return lugarApos(a, [chave](const char* r) { return bytesRegistro::leia<int64_t>(r) < chave.bruto() ? -1 : 1; });
    };
    return insiraRegistroOrdenado(ArquivoIndiceCPFClientes(), entradaChave(cliente, chave).dados(),
                                  RegCodigoCliente::Tamanho, true, false, lugar);
}

int16_t SalveIndicesCliente(const RegCliente& cliente) {
    TravaCadastro trava(QStringLiteral("CLIENTES"));
    if (!trava.obtida() || GraveRegistroCliente(cliente) != 0) return 1;
    if (InsiraIndiceNomeCliente(entradaNome(cliente)) != 0) return 2;
    if (InsiraIndiceCodigoCliente(entradaChave(cliente, cliente.leia<"CODIGO">())) != 0) return 2;
    return 0;
}

bool RemovaIndiceCodigoCliente(Valor codigo, int32_t indice) {
    const QString arquivo = ArquivoIndiceCodigosClientes();
    int32_t posicao = -1;
    {
        std::unique_ptr<ArquivoRegistros> a = AbraCadastro(arquivo, RegCodigoCliente::Tamanho);
        if (!a) return false;
        RegCodigoCliente e;
        const int32_t p = BusqueChaveCliente(*a, codigo, e);
        if (p < 0) return false;
        const int64_t n = a->quantidade();
        for (int64_t i = p; i < n; ++i) {
            if (i > p && (!a->posicione(i) || !a->leia(e.dados()))) return false;
            if (e.leia<"CHAVE">() != codigo) break;
            if (e.leia<"INDEXFIELD">() == indice) {
                posicao = int32_t(i);
                break;
            }
        }
    }
    return posicao >= 0 && ExcluaRegistroPorPosicao(posicao, arquivo, RegCodigoCliente::Tamanho) == 1;
}

bool RemovaIndiceNomeCliente(const QString& nome, int32_t indice) {
    const QString arquivo = ArquivoIndiceNomesClientes();
    const QString normalizado = PrimeiraLetraMaiuscula(nome);
    int32_t posicao = -1;
    {
        std::unique_ptr<ArquivoRegistros> a = AbraCadastro(arquivo, RegIndiceNomeCliente::Tamanho);
        if (!a) return false;
        RegIndiceNomeCliente e;
        const int32_t p = busquePrimeiro(
            *a,
            [&](const char* r) {
                return ComparaChavesTexto(ChaveTextoRegistro(r, RegIndiceNomeCliente::Tamanho), normalizado,
                                          ComparaTextos);
            },
            e.dados());
        if (p < 0) return false;
        const int64_t n = a->quantidade();
        for (int64_t i = p; i < n; ++i) {
            if (i > p && (!a->posicione(i) || !a->leia(e.dados()))) return false;
            if (e.leia<"INDEXFIELD">() == indice) {
                posicao = int32_t(i);
                break;
            }
        }
    }
    return posicao >= 0 && ExcluaRegistroPorPosicao(posicao, arquivo, RegIndiceNomeCliente::Tamanho) == 1;
}

bool RemovaRegistroCliente(int32_t indice) {
    RegCliente r;
    const int32_t posicao = LeiaPorChave(ArquivoClientes(), indice, r);
    return posicao >= 0 && ExcluaRegistroPorPosicao(posicao, ArquivoClientes(), RegCliente::Tamanho) == 1;
}

bool MarqueClienteExcluido(int32_t indice) {
    return RegraveRegistro<LayoutCliente>(ArquivoClientes(), indice, [](RegCliente& r) {
               r.grave<"DELETED">(true);
               return true;
           }) >= 0;
}

namespace {

int16_t removaCliente(int32_t indice, bool excluir) {
    TravaCadastro trava(QStringLiteral("CLIENTES"));
    RegCliente r;
    if (!trava.obtida() || !ReturnCliente_ByIndex(r, indice)) return 1;
    if (!RemovaIndiceCodigoCliente(r.leia<"CODIGO">(), indice)) return 2;
    if (!RemovaIndiceNomeCliente(r.leia<"NOME">(), indice)) return 1;
    if (!(excluir ? MarqueClienteExcluido(indice) : RemovaRegistroCliente(indice))) return 6;
    return 0;
}

}  // namespace

int16_t RemovaClienteParaRegravar(int32_t indice) { return removaCliente(indice, false); }
int16_t ExcluaCliente(int32_t indice) { return removaCliente(indice, true); }

int16_t RecrieIndiceNomesClientes() {
    return recrieIndice(
        ArquivoIndiceNomesClientes(), QStringLiteral("CLIENTES.IDX"), [](const RegCliente&) { return true; },
        nomeIndice, [](const RegCliente& c, const QString&) { return entradaNome(c).bytes(); }, true);
}

int16_t RecrieIndiceCodigosClientes() {
    return recrieIndice(
        ArquivoIndiceCodigosClientes(), QStringLiteral("CLIENTES.COD"), [](const RegCliente&) { return true; },
        [](const RegCliente& c) { return IntToStrZeros(13, c.leia<"CODIGO">().parteInteira()); },
        [](const RegCliente& c, const QString&) { return entradaChave(c, c.leia<"CODIGO">()).bytes(); });
}

int16_t RecrieIndiceCPFClientes() {
    return recrieIndice(
        ArquivoIndiceCPFClientes(), QStringLiteral("CLIENTES.CPF"), temDocumento,
        [](const RegCliente& c) { return IntToStrZeros(14, DocumentoCliente(c).parteInteira()); },
        [](const RegCliente& c, const QString& chave) {
            return entradaChave(c, TextoInteiroToValor(chave)).bytes();
        });
}

void RecrieIndicesClientes() {
    RecrieIndiceNomesClientes();
    RecrieIndiceCodigosClientes();
    RecrieIndiceCPFClientes();
    frmMain().ProcessandoFechar();
}

void VerifiqueIndicesClientes() {
    if (!QFile::exists(ArquivoClientes())) return;
    if (QFile::exists(ArquivoIndiceNomesClientes()) && QFile::exists(ArquivoIndiceCodigosClientes()) &&
        QFile::exists(ArquivoIndiceCPFClientes()))
        return;
    frmMain().SystemLog(QStringLiteral(
        "Arquivo(s) de indice de CLIENTES NAO foi encontrado (provavelmente deletado). Indices regerados!"));
    frmMain().ProcessandoAbrirSemBarra(QStringLiteral("Reorganizando índices da tabela de clientes, aguarde..."));
    RecrieIndicesClientes();
    frmMain().ProcessandoFechar();
}

void RecrieIndicesClientesComProgresso(const std::function<void(int)>& progresso) {
    // Each record's entries, by its place in the file, not the record: the rebuild of a station's
    // customers holds its indexes' size.
    struct EntradasCliente {
        RegIndiceNomeCliente nome;
        RegCodigoCliente codigo, documento;
    };
    std::vector<EntradasCliente> entradas;
    std::vector<std::pair<QString, QString>> nomes;
    QStringList codigos, documentos;
    const int64_t total = QFileInfo(ArquivoClientes()).size() / RegCliente::Tamanho;
    if (total > 0) entradas.reserve(size_t(total));
    const FimVarredura fim = VarraArquivo<LayoutCliente>(ArquivoClientes(), [&](const RegCliente& c, int64_t i) {
        const QString posicao = IntToStrZeros(10, i);
        EntradasCliente e;
        if (!c.leia<"DELETED">()) {
            nomes.emplace_back(nomeIndice(c), posicao);
            codigos << IntToStrZeros(13, c.leia<"CODIGO">().parteInteira()) + posicao;
            e.nome = entradaNome(c);
            e.codigo = entradaChave(c, c.leia<"CODIGO">());
            if (temDocumento(c)) {
                documentos << IntToStrZeros(14, DocumentoCliente(c).parteInteira()) + posicao;
                e.documento = entradaChave(c, TextoInteiroToValor(documentos.constLast().left(14)));
            }
        }
        entradas.push_back(e);
        if (progresso && total > 0) progresso(int(i * 100 / total));
        return false;
    });
    if (fim == FimVarredura::ErroLeitura)
        frmMain().SystemLog(QStringLiteral("Erro de leitura em disco no arquivo DAT ao recriar índices!"));
    if (fim == FimVarredura::SemArquivo) return;
    auto grave = [&](QStringList& linhas, const QString& arquivo, int inicioPosicao,
                     RegCodigoCliente EntradasCliente::*entrada, bool ordenar) {
        if (ordenar) ordene(linhas);
        QByteArray bytes;
        for (qsizetype l = 0; l < linhas.size(); ++l) {
            const size_t posicao = size_t(linhas.at(l).mid(inicioPosicao, 10).trimmed().toLongLong());
            if (posicao < entradas.size())
                bytes += entrada ? (entradas[posicao].*entrada).bytes() : entradas[posicao].nome.bytes();
            if (progresso) progresso(int((l + 1) * 100 / linhas.size()));
        }
        graveIndice(arquivo, bytes);
    };
    ordeneNomes(nomes);
    QStringList linhasNomes;
    for (const auto& [nome, posicao] : nomes) linhasNomes << nome.leftJustified(50, ' ', true) + posicao;
    std::vector<std::pair<QString, QString>>().swap(nomes);
    grave(linhasNomes, ArquivoIndiceNomesClientes(), 50, nullptr, false);
    linhasNomes.clear();
    grave(codigos, ArquivoIndiceCodigosClientes(), 13, &EntradasCliente::codigo, true);
    grave(documentos, ArquivoIndiceCPFClientes(), 14, &EntradasCliente::documento, true);
}
