#pragma once
// What the stand-ins of the "FI" family of makers' libraries share (Daruma32, Elgin): a call
// journalled under the library's name and answered 1 when done, -1 when the printer refused, 0
// when it did not answer; readings written into the caller's buffer, never past its size; and the
// bodies of the operations both libraries have alike. Each library keeps its own names and
// argument texts in the journal.
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/ligacao_simulada.h"

#include <QByteArray>

#include <functional>

class BibliotecaFISimulada : public LigacaoECFSimulado {
protected:
    // biblioteca: the name a thrown failure carries; jornal: what every journalled call begins
    // with; operacao: what the shared operations' names begin with.
    BibliotecaFISimulada(const QString& pasta, const char* biblioteca, QString jornal, QString operacao);

    int comando(const QString& descricao, const std::function<StatusECF()>& acao);
    int leituras(const QString& descricao,
                 const std::function<void(const std::function<void(QByteArray&, const QString&)>&)>& preencha);
    int leitura(const QString& descricao, QByteArray& buffer, const std::function<QString()>& resposta);

    static QString centavosFI(Valor v, int largura);
    // A value text of the library's calls; false when it is none.
    static bool valorFI(const QString& texto, Valor& v);
    static void escrevaFI(QByteArray& buffer, const QByteArray& bytes);

    // The operations both libraries have alike.
    int programaHorarioVerao();
    int programaArredondamento();
    int programaTruncamento();
    int programaAliquota(const QString& aliquota, int iss);
    int cancelaItemAnterior();
    int cancelaItemGenerico(const QString& item);
    int cancelaCupom();
    int subTotal(QByteArray& subtotal);
    int numeroCupom(QByteArray& coo);
    int iniciaFechamentoCupom(const QString& tipo, const QString& modo, const QString& valorTexto);
    int reducaoZ(const QString& data, const QString& hora);
    int leituraX();
    int leituraMemoriaFiscalReducao(const QString& argumentos, const QString& inicial, const QString& final_, bool completa);
    int dataHoraImpressora(QByteArray& data, QByteArray& hora);
    int grandeTotal(QByteArray& total);
    int sangria(const QString& valorTexto);
    int suprimento(const QString& valorTexto, const QString& forma);
    int fechaRelatorioGerencial();
    int abreComprovanteNaoFiscalVinculado(const QString& forma, const QString& valorTexto, const QString& coo);
    int fechaComprovanteNaoFiscalVinculado();
    int acionaGaveta();

    StatusECF ultimo_;
    bool semResposta_ = false;

private:
    const char* biblioteca_;
    QString jornal_, operacao_;
};
