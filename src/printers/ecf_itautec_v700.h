#pragma once
// The driver of model 7, "Itautec POS4000 1EBR v7.00", and, with the 3EBR switch of the command
// line, its 3EBR companion ("Itautec POS4000 3EBR/v7.00"), which speaks through the 3EBR library
// with reset type 2 and line feeds at the end of report and voucher lines. Where the v7.00
// printers agree with the 1EII this is that driver; they print no header of their own, register
// no payments and program nothing, and their item command takes a unit price of two decimals.
#include "printers/ecf_itautec_1eii.h"

class ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700 final : public ECF_Itautec_POS4000_ECF_IF_1EII_v100 {
public:
    uint16_t ResetaImpressora(uint16_t porta, QString& r) override;
    uint16_t LeAliquotas(uint16_t porta, QString& r) override;
    uint16_t ProgramaAliquota(uint16_t, const QString&, bool, QString& r) override { return limpe(r); }
    uint16_t ProgramaFormaPagamento(uint16_t, const QString&, QString& r) override { return limpe(r); }
    uint16_t LeFormasPagamento(uint16_t, QString& r) override { return limpe(r); }
    uint16_t LeTotalizadoresNaoFiscais(uint16_t, QString& r) override { return limpe(r); }
    uint16_t ProgramaDepartamentos(uint16_t, const QString&, QString& r) override { return limpe(r); }

    uint16_t AbreCupom(uint16_t porta, const QString& documento, const QString& nome, const QString& endereco,
                       QString& r) override;
    uint16_t CancelaItemAnterior(uint16_t porta, QString& r) override;
    uint16_t CancelaItemGenerico(uint16_t porta, uint16_t item, QString& r) override;
    uint16_t CancelaCupom(uint16_t porta, QString& r) override;
    uint16_t SubTotal(uint16_t porta, QString& r) override;
    uint16_t NumeroCupom(uint16_t porta, QString& r) override;
    uint16_t IniciaFechamentoCupom(uint16_t porta, const QString& ajuste, QString& r) override;
    uint16_t EfetuaFormaPagamento(uint16_t, const QString&, const QString&, QString& r) override { return limpe(r); }
    uint16_t TerminaFechamentoCupom(uint16_t porta, const QString& mensagem, QString& r) override;
    uint16_t FechaCupom(uint16_t porta, const QString& ajuste, const QString& pago, const QString& mensagem,
                        QString& r) override;

    uint16_t ReducaoZ(uint16_t porta, QString& r) override;
    uint16_t LeituraX(uint16_t porta, QString& r) override;
    uint16_t AberturaDoDia(uint16_t porta, QString& r) override;

    uint16_t RelatorioGerencial(uint16_t porta, const QString& texto, QString& r) override;
    uint16_t ImprimaRelatorioGerencial(uint16_t porta, const QStringList& linhas, int copias, QString& r) override;
    uint16_t UsaComprovanteNaoFiscalVinculado(uint16_t porta, const QString& texto, QString& r) override;
    uint16_t FechaComprovanteNaoFiscalVinculado(uint16_t porta, QString& r) override;
    uint16_t ImprimaComprovanteNaoFiscal(uint16_t porta, int coo, const QString& forma, const QStringList& linhas,
                                         int copias, QString& r) override;
    uint16_t SangriaSuprimento(uint16_t porta, const QString& tipo, const QString& valor, QString& r) override;
    void AcionaGaveta(uint16_t) override {}

protected:
    BibliotecaECFAPI* biblioteca() override;
    int casasPreco() const override { return 2; }

private:
    bool tresEBR() const;
    QString fimLinha() const { return tresEBR() ? QStringLiteral("\n") : QStringLiteral("\r"); }
    uint16_t encerre(const QString& mensagem);
};

// The driver the program installs for model 7.
ECF_ITAUTEC_POS_4000ECFIF_IE_BR_v700& DriverItautecV700();
