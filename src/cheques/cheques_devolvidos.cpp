#include "cheques/cheques_devolvidos.h"

#include "common/arquivo_substituto.h"
#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/busca.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

std::function<void(const char*)>& passoImportacao() {
    static std::function<void(const char*)> p;
    return p;
}

void passoImp(const char* nome) {
    if (passoImportacao()) passoImportacao()(nome);
}

const char* const ExtensoesBase[] = {"DAT", "CPF", "PLC", "EST"};

QString arquivoBase(const char* extensao) {
    return caminho(frmMain().PastaDados, QStringLiteral("CHEQUES.") + QLatin1String(extensao));
}
QString arquivoNovo(const char* extensao) { return arquivoBase(extensao) + QStringLiteral(".IMP"); }
QString marcaTroca() { return arquivoBase("TRC"); }

// The swap the mark describes: for each file "DAT=1" (the new one goes in) or "DAT=0" (the
// file goes away: the new base has no such index).
void apliqueTroca() {
    QFile f(marcaTroca());
    if (!f.open(QIODevice::ReadOnly)) return;
    const QList<QByteArray> linhas = f.readAll().split('\n');
    f.close();
    for (const QByteArray& l : linhas) {
        const QList<QByteArray> partes = l.trimmed().split('=');
        if (partes.size() != 2) continue;
        const QByteArray ext = partes[0];
        const QString final = arquivoBase(ext.constData());
        const QString novo = arquivoNovo(ext.constData());
        if (partes[1] == "1") {
            // Done already when the new file is gone: it was moved in before the crash.
            if (QFileInfo::exists(novo)) {
                std::rename(QFile::encodeName(novo).constData(), QFile::encodeName(final).constData());
                passoImp("troca");
            }
        } else {
            QFile::remove(final);
        }
    }
    SincronizePastaDoArquivo(marcaTroca());
    QFile::remove(marcaTroca());
    SincronizePastaDoArquivo(marcaTroca());
}

// The stamp CHEQUES.EST that every import leaves beside its base: how many records the data
// file and each index got ("CPF=0": that index was not written). A file that differs from it was
// cut or lost after the import.
struct EstampaBase {
    bool lida = false;
    int64_t dados = 0, cpf = 0, placas = 0;
    int64_t entradas(const char* extensao) const {
        return std::strcmp(extensao, "CPF") == 0 ? cpf : (std::strcmp(extensao, "PLC") == 0 ? placas : dados);
    }
};

QByteArray textoEstampa(int64_t dados, int64_t cpf, int64_t placas) {
    return "DAT=" + QByteArray::number(dados) + "\r\nCPF=" + QByteArray::number(cpf) + "\r\nPLC=" +
           QByteArray::number(placas) + "\r\n";
}

EstampaBase leiaEstampa() {
    EstampaBase e;
    QFile f(arquivoBase("EST"));
    if (!f.open(QIODevice::ReadOnly)) return e;
    const QByteArray texto = f.read(256);
    int achados = 0;
    for (const QByteArray& l : texto.split('\n')) {
        const QList<QByteArray> partes = l.trimmed().split('=');
        if (partes.size() != 2) continue;
        bool ok = false;
        const int64_t n = partes[1].toLongLong(&ok);
        if (!ok || n < 0) return EstampaBase();
        if (partes[0] == "DAT") e.dados = n, achados |= 1;
        else if (partes[0] == "CPF") e.cpf = n, achados |= 2;
        else if (partes[0] == "PLC") e.placas = n, achados |= 4;
    }
    e.lida = achados == 7;
    return e;
}

// The number of whole records of the file, or -1 when its size is not a whole number of them.
int64_t registrosNoArquivo(const QString& arquivo, int tamanho) {
    const qint64 bytes = QFileInfo(arquivo).size();
    return bytes % tamanho == 0 ? bytes / tamanho : -1;
}

void descarteNovos() {
    for (const char* ext : ExtensoesBase) QFile::remove(arquivoNovo(ext));
}

struct ChaveIndice {
    QString texto;  // the text the import sorts by
    QByteArray entrada;
};

bool graveArquivoNovo(const char* extensao, int tamanho, const std::vector<ChaveIndice>& entradas,
                      QStringList& mensagens) {
    const QString nome = arquivoNovo(extensao);
    QFile::remove(nome);
    std::unique_ptr<ArquivoRegistros> a = acessoArquivosRegistro().crieNovo(nome, tamanho);
    bool ok = bool(a);
    for (size_t i = 0; ok && i < entradas.size(); ++i) ok = a->grave(entradas[i].entrada.constData());
    a.reset();
    if (ok) ok = SincronizeArquivoRegistros(nome, tamanho);
    if (!ok)
        mensagens << QStringLiteral("Erro de gravação em disco no arquivo \"CHEQUES.") + QLatin1String(extensao) +
                         QStringLiteral("\"! Tecle ENTER para continuar.");
    return ok;
}

// The export's lines, read whole. Lines that do not begin with 0xFE are the back office's to skip,
// but a file of text with none that does is no cheque list read (another encoding has no 0xFE
// left): taken as one, it would empty the base.
LeituraExterna linhasExportacao(const QString& arquivo, QStringList& linhas) {
    const LeituraExterna leitura = LeiaArquivoExterno(arquivo, linhas);
    if (leitura != LeituraExterna::Ok) return leitura;
    bool texto = false;
    for (const QString& l : std::as_const(linhas)) {
        if (l.startsWith(DelimitadorCampos)) return leitura;
        texto = texto || !l.trimmed().isEmpty();
    }
    return texto ? LeituraExterna::LinhaIlegivel : leitura;
}

struct PlacaDevolvido {
    QString letras;
    int32_t numero = 0;
};

// Without blanks and "-": the letters it begins with (up to three) and the number of its 4th to
// 7th characters. The import and the lookups read a plate alike.
PlacaDevolvido partesPlaca(QString placa) {
    placa.remove(u' ').remove(u'-');
    PlacaDevolvido p;
    for (int i = 0; i < 3 && i < placa.size() && placa[i].isLetter(); ++i) p.letras += placa[i].toUpper();
    p.numero = TextoToInteiro(placa.mid(3, 4));
    return p;
}

RegChequeDevolvido registroDaLinha(const QStringList& campos, int32_t numero) {
    auto campo = [&campos](int n) { return campos.value(n - 1).trimmed(); };
    RegChequeDevolvido r;
    r.grave<"NUMERO">(numero);
    r.grave<"CPFCNPJ">(campo(1));
    const PlacaDevolvido placa = partesPlaca(campo(21));
    r.grave<"PLACA_LETRAS">(placa.letras);
    r.grave<"PLACA_NUMERO">(placa.numero);
    r.grave<"NOME">(campo(2));
    r.grave<"TELEFONE">(campo(3));
    r.grave<"DATA_DEVOLUCAO">(campo(4));
    r.grave<"ALINEA">(TextoToInteiro(campo(5)));
    r.grave<"CAMPO6">(int16_t(TextoToInteiro(campo(6))));
    r.grave<"BANCO">(campo(7));
    r.grave<"AGENCIA">(campo(8));
    r.grave<"CONTA">(campo(9));
    r.grave<"NUMERO_CHEQUE">(campo(10));
    r.grave<"VALOR">(TextoToValor(campo(11)));
    r.grave<"EMPRESA_RAZAO">(campo(12));
    r.grave<"EMPRESA_CNPJ">(campo(13));
    r.grave<"EMPRESA_ENDERECO">(campo(14));
    r.grave<"EMPRESA_BAIRRO">(campo(15));
    r.grave<"EMPRESA_CIDADE">(campo(16));
    r.grave<"EMPRESA_UF">(campo(17));
    r.grave<"EMPRESA_TELEFONE">(campo(18));
    r.grave<"CAMPO19">(campo(19));
    r.grave<"CAMPO20">(campo(20));
    return r;
}

// The records of the run of an index whose entries ordem matches (and aceite takes).
template <class R>
ResultadoDevolvidos consulteIndiceDevolvidos(const char* extensao, const OrdemRegistro& ordem,
                                             const std::function<bool(const R&)>& aceite) {
    ConcluaTrocaBaseCheques();
    ResultadoDevolvidos res;
    std::unique_ptr<ArquivoRegistros> dat =
        abraArquivoRegistros(arquivoBase("DAT"), RegChequeDevolvido::Tamanho, ModoAbertura::Leitura);
    if (!dat) return res;
    // Only a base whole as its import left it can clear an issuer: the stamp names how many
    // records each file got and whether the import wrote the index at all.
    const EstampaBase estampa = leiaEstampa();
    const int64_t registros = registrosNoArquivo(arquivoBase("DAT"), RegChequeDevolvido::Tamanho);
    if (registros < 0 || (estampa.lida && registros != estampa.dados)) return res;
    FalhaAbertura falha = FalhaAbertura::Nenhuma;
    std::unique_ptr<ArquivoRegistros> idx =
        abraArquivoRegistros(arquivoBase(extensao), R::Tamanho, ModoAbertura::Leitura, &falha);
    if (!idx) {
        // Only an import that found no key of this kind leaves no index.
        if (falha == FalhaAbertura::Ausente && estampa.lida && estampa.entradas(extensao) == 0)
            res.situacao = ConsultaDevolvidos::NadaConsta;
        return res;
    }
    const int64_t entradas = registrosNoArquivo(arquivoBase(extensao), R::Tamanho);
    if (entradas < 0 || (estampa.lida && entradas != estampa.entradas(extensao))) return res;
    res.situacao = ConsultaDevolvidos::NadaConsta;
    R entrada;
    const int32_t primeiro = busquePrimeiro(*idx, ordem, entrada.dados());
    if (primeiro < -1) {
        res.situacao = ConsultaDevolvidos::BaseIndisponivel;
        return res;
    }
    if (primeiro < 0) return res;
    do {
        if (ordem(entrada.dados()) != 0) break;
        if (!aceite(entrada)) continue;
        RegChequeDevolvido c;
        const int32_t numero = entrada.template leia<"NUMERO">();
        // An entry whose record cannot be read hides a returned cheque: never "nothing on record".
        if (busquePrimeiro(*dat, [numero](const char* r) {
                const int32_t n = bytesRegistro::leia<int32_t>(r);
                return n < numero ? -1 : (n > numero ? 1 : 0);
            }, c.dados()) < 0) {
            res = ResultadoDevolvidos();
            return res;
        }
        res.cheques << c;
        res.total += c.leia<"VALOR">();
    } while (idx->leia(entrada.dados()));
    if (!res.cheques.isEmpty()) res.situacao = ConsultaDevolvidos::Encontrados;
    return res;
}

}  // namespace

QString ArquivoChequesDevolvidos() { return arquivoBase("DAT"); }

void instalePassoImportacaoCheques(std::function<void(const char*)> passo) {
    passoImportacao() = std::move(passo);
}

void ConcluaTrocaBaseCheques() {
    if (QFileInfo::exists(marcaTroca())) apliqueTroca();
    else descarteNovos();
}

ResumoImportacaoCheques ImporteBaseCheques(const QString& pastaOrigem,
                                           const std::function<void(int)>& progresso) {
    ResumoImportacaoCheques resumo;
    ConcluaTrocaBaseCheques();
    QStringList linhas;
    switch (linhasExportacao(encontreArquivo(pastaOrigem, QStringLiteral("CHEQUES.PEMU")), linhas)) {
    case LeituraExterna::Ok: break;
    case LeituraExterna::Ausente:
    case LeituraExterna::Ilegivel:
        resumo.mensagens << QStringLiteral("Arquivo de Cheques Não Encontrado!");
        return resumo;
    case LeituraExterna::Cortado:
    case LeituraExterna::LinhaIlegivel:
        // The base the station has stays: a returned cheque left out would be taken again.
        resumo.mensagens << QStringLiteral("Erro de Leitura em Disco no Arquivo Exportado!");
        return resumo;
    }
    resumo.linhas = std::max<int>(1, int(linhas.size()));
    resumo.mensagens << QString::number(linhas.size()) + QStringLiteral(" Cheques Importados!");
    passoImp("lido");

    std::vector<ChaveIndice> registros, cpfs, placas;
    int tratadas = 0;
    for (const QString& linha : linhas) {
        if (!linha.startsWith(DelimitadorCampos)) continue;
        ++tratadas;
        if (progresso) progresso(tratadas * 100 / resumo.linhas);
        QStringList campos;
        SepareCamposQuantidade(DelimitadorCampos, linha, campos, 21);
        const QString documento = campos.value(0).trimmed();
        if (documento.isEmpty() || !SoDigitos(documento)) continue;
        const int32_t numero = int32_t(registros.size()) + 1;
        const RegChequeDevolvido r = registroDaLinha(campos, numero);
        registros.push_back({{}, r.bytes()});
        if (r.leia<"PLACA_LETRAS">().size() >= 2 && r.leia<"PLACA_NUMERO">() > 0) {
            RegIndicePlacaDevolvido e;
            e.grave<"PLACA_NUMERO">(r.leia<"PLACA_NUMERO">());
            e.grave<"PLACA_LETRAS">(r.leia<"PLACA_LETRAS">());
            e.grave<"NUMERO">(numero);
            placas.push_back({IntToStrZeros(4, r.leia<"PLACA_NUMERO">()) + r.leia<"PLACA_LETRAS">() +
                                  QString::number(numero),
                              e.bytes()});
        }
        if (CPFCNPJValido(documento)) {
            RegIndiceCPFDevolvido e;
            e.grave<"CPFCNPJ">(TextoInteiroToValor(documento));
            e.grave<"NUMERO">(numero);
            cpfs.push_back({documento.rightJustified(18, u'0') + QString::number(numero), e.bytes()});
        }
    }
    resumo.gravados = int(registros.size());
    const auto porTexto = [](const ChaveIndice& a, const ChaveIndice& b) { return a.texto < b.texto; };
    std::stable_sort(cpfs.begin(), cpfs.end(), porTexto);
    std::stable_sort(placas.begin(), placas.end(), porTexto);

    bool ok = graveArquivoNovo("DAT", RegChequeDevolvido::Tamanho, registros, resumo.mensagens);
    passoImp("dados");
    if (ok && !cpfs.empty()) ok = graveArquivoNovo("CPF", RegIndiceCPFDevolvido::Tamanho, cpfs, resumo.mensagens);
    passoImp("cpf");
    if (ok && !placas.empty())
        ok = graveArquivoNovo("PLC", RegIndicePlacaDevolvido::Tamanho, placas, resumo.mensagens);
    passoImp("placas");
    if (ok && !SubstituaArquivo(arquivoNovo("EST"), textoEstampa(int64_t(registros.size()), int64_t(cpfs.size()),
                                                                 int64_t(placas.size())))) {
        resumo.mensagens << QStringLiteral("Erro de gravação em disco no arquivo \"CHEQUES.EST\"! Tecle ENTER para continuar.");
        ok = false;
    }
    if (!ok) {
        descarteNovos();
        return resumo;
    }
    const QByteArray marca = "DAT=1\nCPF=" + QByteArray(cpfs.empty() ? "0" : "1") + "\nPLC=" +
                             QByteArray(placas.empty() ? "0" : "1") + "\nEST=1\n";
    if (!SubstituaArquivo(marcaTroca(), marca)) {
        resumo.mensagens << QStringLiteral("Erro de gravação em disco no arquivo \"CHEQUES.TRC\"! Tecle ENTER para continuar.");
        descarteNovos();
        return resumo;
    }
    passoImp("marca");
    apliqueTroca();
    passoImp("fim");
    resumo.importado = true;
    return resumo;
}

ResultadoDevolvidos PesquisePorCPF(const QString& documento) {
    const QString digitos = ReturnSoDigitos(documento);
    const int64_t numero = TextoInteiroToValor(digitos).bruto();
    return consulteIndiceDevolvidos<RegIndiceCPFDevolvido>(
        "CPF",
        [numero](const char* r) {
            const int64_t n = bytesRegistro::leia<int64_t>(r);
            return n < numero ? -1 : (n > numero ? 1 : 0);
        },
        [](const RegIndiceCPFDevolvido&) { return true; });
}

ResultadoDevolvidos PesquisePorPlaca(const QString& placa) {
    const PlacaDevolvido partes = partesPlaca(placa);
    const QString letras = partes.letras;
    const int32_t numero = partes.numero;
    return consulteIndiceDevolvidos<RegIndicePlacaDevolvido>(
        "PLC",
        [numero](const char* r) {
            const int32_t n = bytesRegistro::leia<int32_t>(r);
            return n < numero ? -1 : (n > numero ? 1 : 0);
        },
        [&letras](const RegIndicePlacaDevolvido& e) { return e.leia<"PLACA_LETRAS">() == letras; });
}
