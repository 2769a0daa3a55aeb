#pragma once
// The converters of record files from their older layouts: one step per file and older stamp,
// each turning the file record by record into the next layout. A step writes <name>.NEW beside
// the file, keeps the old file as <name>.v<old stamp> and stamps the new size.
//
// The layouts belong to the files' owners; a step knows only the byte offsets it moves. A new
// record starts zeroed (a zeroed string is an empty one), so that bytes no step sets are zero.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

enum class PastaArquivo { Dados, PDV };
// The folder of the process-wide state.
QString pastaDe(PastaArquivo pasta);

struct PassoConversao {
    int32_t de = 0;        // the stamp it converts from
    int tamanhoAntigo = 0; // the record size of that layout
    int tamanhoNovo = 0;   // the next layout's, and the stamp written after
    // The new record from the old one; novo comes zeroed.
    std::function<void(const char* antigo, char* novo)> monte;
    // The whole old file is read once before it is converted (the nozzles' later steps).
    bool confereIntegridade = false;
};

struct ArquivoConvertivel {
    QString estampa;      // "PRODUTOS.BD"
    QString nome;         // as the converters spell it: "Produtos" for Produtos.DAT, .NEW, .v0
    QString area;         // in the texts shown: "Atualizando base de dados de Produtos (0 -> 196)..."
    PastaArquivo pasta = PastaArquivo::Dados;
    int32_t tamanhoAtual = 0;
    std::vector<PassoConversao> passos;

    QString arquivo(const QString& extensao) const;  // the full name, found whatever its case
    QString dat() const { return arquivo(QStringLiteral("DAT")); }
    QString novo() const { return arquivo(QStringLiteral("NEW")); }
    QString copia(int32_t estampa) const { return arquivo(QStringLiteral("v%1").arg(estampa)); }
    // The mark of a conversion that has written its new file whole and is replacing the old one.
    QString marca() const { return arquivo(QStringLiteral("CNV")); }
    QString arquivoEstampa() const;
    const PassoConversao* passo(int32_t estampa) const;
    QString texto(const PassoConversao& p) const;
};

// Every convertible file, in the order the conversion runs them.
const std::vector<ArquivoConvertivel>& ArquivosConvertiveis();
// The file whose stamp is that one (such as "CLIENTES.BD"); nullptr when none.
const ArquivoConvertivel* ArquivoConvertivelPorEstampa(const QString& estampa);

// What a running conversion shows: the step's text and its gauge.
struct AcompanhamentoConversao {
    std::function<void(const QString& texto)> processo;
    std::function<void(int posicao)> barra;
};

// Runs one step. A missing data file only has its stamp raised (unless the remains of an
// interrupted conversion show the data file is gone: then nothing is written and the start-up
// must stop). False, with the message shown, when the step failed: the file keeps its records
// and its old stamp, and a new run starts the step again.
bool ConvertaPasso(const ArquivoConvertivel& arquivo, const PassoConversao& passo,
                   const AcompanhamentoConversao& acompanhamento);

// A conversion killed after it had written its new file whole is finished from where it
// stopped. True when there was nothing to finish or it was finished; false, with the message
// shown, when the data file is gone.
bool ConcluaConversaoInterrompida(const ArquivoConvertivel& arquivo);

// The remains of a conversion that lost its data file: <name>.NEW or the copy of the stamp the
// file still has, while <name>.DAT is missing. Empty when there are none.
QStringList RestosDeConversao(const ArquivoConvertivel& arquivo);
// Shows that the data file is gone and the start-up stops, naming the remains.
void MostreRestosDeConversao(const QString& dat, const QStringList& restos);
