#pragma once
// The rules of the screen "Arquivo Magnético" (SINTEGRA): the period and the taxpayer's data, the
// optional records, the destination folder, the checks before a run and the run itself. The
// window TfrmArquivoMagneticoConv6902_Main shows it; tests drive it without a screen.
#include "fiscal/legal/sintegra.h"

#include <QString>

class TelaSintegra {
public:
    QString De, Ate, CNPJ, IE, Nome, Logradouro, Numero, Complemento, Bairro, Municipio, UF, CEP, Responsavel, Tel, Fax,
        Destino;
    int Finalidade = 0;  // 0 "Normal", 1 "Retificação total do arquivo"
    bool cReg60D = false, cReg60I = false, cReg60R = false, cReg75 = false;
    bool ModoMenuFiscal = false;
    bool ValorUnitarioNo60I = false;  // set at creation from the station's CNPJ
    QString NumeroLaudo;        // the fiscal menu's name for its files
    QString campoComFoco;       // where the last check sent the operator
    QString ultimoArquivo;      // the full name of the last file written

    static QStringList ItensFinalidade();  // each left-aligned in 200 characters, its code at 201

    // The company data, then AM.DEF.
    void CarregueDadosContribuinte();
    void LeiaDefinicoes();
    bool GraveDefinicoes() const;
    // On showing: the company data, the first purpose, the program's folder as destination.
    void Exiba();

    void SaiaDe();   // empty: first day of this month; Ate the last day of De's month
    void SaiaAte();
    void SaiaDestino();
    QString RotuloDestino() const;
    void MarqueOpcional60();  // ticking 60D, 60I or 60R ticks 75

    bool ValideDados();
    // F4: checks, then the file; true when a file was written.
    bool Processe();
    DadosSintegra dados() const;
    void DefinaValorUnitarioNo60I();

private:
    // The older generator, while SINTEGRA_VERSAO_1.ON is in the data folder: ordinary name, no signature,
    // its error list saved as ERROSAM.TMP and shown.
    bool ProcesseVersao1();
};

// The station's AM.DEF completing the company data (address, contact, destination).
void CompleteDadosSintegraAM(DadosSintegra& d, QString* destino = nullptr);
